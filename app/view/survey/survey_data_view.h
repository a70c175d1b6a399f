#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SurveyView;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/survey": the zones of the doctor database, where a company-wide user starts browsing. A zone
// opens its regions ("/surveybyregion"); the leading button and the back gesture go home.
//
// Object names: "surveyDataView", "zoneList", "addDoctorButton".
class SurveyDataView : public QWidget {
  Q_OBJECT
 public:
  SurveyDataView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();

  AppHost& m_host;
  QPointer<SurveyView> m_controller;
  platform::Section* m_body;
};
