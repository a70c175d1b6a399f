#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppHost;
class QVBoxLayout;
class DailyReporFormtCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// The daily visit report form: "Add Report" for a new doctor call, "Update Report" for a
// correction (see DailyReporFormtCon for the arguments). The back gesture always leads to "/home".
//
// The parts that depend on the controller's state (the doctor, the products, the responses, the
// help request) are sections, each rebuilt only when the state it shows changes.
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
  // The card's first lines (the doctor, the field date), built with the page.
  void buildCardTop(QWidget* card);
  // The rest of the card (products, responses, needs, companions, note, the button), a turn later.
  void buildCardRest();
  void rebuildDoctor();
  void rebuildProducts();
  void rebuildResponses();
  void rebuildHelp();
  void refreshDetailsButton();
  void showDoctorDetails();
  // The doctor search of a new call with its loading line, built once: the field keeps its state.
  QWidget* buildDoctorSearch();
  // The buttons inside the doctor search follow the choice.
  void decorateDoctorSearch(QWidget* search, bool chosen);
  QWidget* buildProducts();
  QWidget* buildResponses();
  QWidget* buildHelp(const QString& role);
  platform::Section* section(const QString& objectName = QString());

  AppHost& m_host;
  QVBoxLayout* m_cardColumn = nullptr;
  QPointer<DailyReporFormtCon> m_controller;
  platform::Section* m_doctor = nullptr;
  QWidget* m_detailsButton = nullptr;
  platform::Section* m_products = nullptr;
  platform::Section* m_responses = nullptr;
  platform::Section* m_help = nullptr;
};
