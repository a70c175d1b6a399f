#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class DrAnalysisCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/DrAnalysisView": one doctor's visits ({"drid", "name"}, see DrAnalysisCon): the waiting
// indicator while they load, "The doctor has not visited yet." when none could be read, and
// otherwise the summary card and the charts of the representatives, the products and the
// responses. The back button and the back gesture return to the page below.
//
// Object names: "drAnalysisView", "drAnalysisEmpty", "drAnalysisSummary", "chartDesign" (three).
class DrAnalysisView : public QWidget {
  Q_OBJECT
 public:
  DrAnalysisView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* buildContent();

  QPointer<DrAnalysisCon> m_controller;
  platform::Section* m_body = nullptr;
};
