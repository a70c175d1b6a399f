#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppHost;
class DailyReporFormtCon;
class FormState;
class QVBoxLayout;
namespace platform {
class PageContext;
}

// The daily visit report form: "Add Report" for a new doctor call, "Update Report" for a
// correction (see DailyReporFormtCon for the arguments). The back gesture always leads to "/home".
//
// The sections that depend on the controller's state are rebuilt only when what they show
// changes, and old sections are removed before they are deleted later: a dropdown whose choice
// changed the state is never deleted inside its own callback.
//
// Object names: "dailyReportForm", "reportHeading", "doctorSearchField", "doctorLoading",
// "doctorNameField" (a correction), "showDoctorDetails", "fieldDateField", "itemsMenu",
// "itemsLoading", "responseMenu" (one per product, with the property "position"), "needsMenu",
// "helpSection", "leaderMenu", "issueField", "visitedMenu", "noteField", "submitReport".
class DailyReportForm : public QWidget {
  Q_OBJECT
 public:
  DailyReportForm(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();
  void rebuildDoctor();
  void rebuildProducts();
  void rebuildResponses();
  void rebuildHelp();
  void refreshDetailsButton();
  void showDoctorDetails();
  // Replaces what `holder` shows by `content`; the old content leaves the form first.
  void replaceSection(QWidget* holder, QWidget* content);

  AppHost& m_host;
  QPointer<DailyReporFormtCon> m_controller;
  QWidget* m_doctorHolder = nullptr;
  QPointer<QWidget> m_doctorSearch;
  QWidget* m_doctorLoading = nullptr;
  QWidget* m_detailsButton = nullptr;
  QWidget* m_productsHolder = nullptr;
  QWidget* m_responsesHolder = nullptr;
  QWidget* m_helpHolder = nullptr;
  // What the state-dependent sections last showed.
  int m_productsState = -1;
  QString m_helpState;
  int m_doctorState = -1;
};
