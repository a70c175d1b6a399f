#pragma once

#include "model/function/visit_counting.h"

#include <QPointer>
#include <QWidget>

class AnalysisDetailsCon;
class AppHost;
class HandlingWidget;
class QStackedWidget;
class QTabBar;
class QToolButton;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/AnalysisDetailsView": one user's visit statistics (see AnalysisDetailsCon for the arguments)
// in two tabs: "Chart" (the summary card and six charts) and "Data" (the same six counts as
// lists). The range button drops an applied range (and reloads), then asks for a range to count;
// the home button goes to "/home" alone; the back button and the back gesture return to the page
// below.
//
// Object names: "analysisDetailsView", "analysisTabs", "rangeButton" (its property "filtered"),
// "homeButton", "chartTab", "dataTab", "generalInformation", "genrealInfoText" (its rows),
// "chartDesign", "countList".
class AnalysisDetailsView : public QWidget {
  Q_OBJECT
 public:
  AnalysisDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  void pressRange();
  QWidget* buildChartTab();
  QWidget* buildDataTab();
  QWidget* buildGeneralInformation();
  // A card headed "{title} :" with one row per entry: its key, and its count at the end.
  QWidget* _buildDataSection(const CountedEntries& entries, const QString& title);

  AppHost& m_host;
  QPointer<AnalysisDetailsCon> m_controller;
  QToolButton* m_range = nullptr;
  QTabBar* m_tabs = nullptr;
  QStackedWidget* m_pages = nullptr;
  HandlingWidget* m_handling = nullptr;
  platform::Section* m_chartTab = nullptr;
  platform::Section* m_dataTab = nullptr;
};
