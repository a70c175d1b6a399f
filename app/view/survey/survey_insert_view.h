#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SurveyInsertCon;
namespace platform {
class PageContext;
}

// "/surveyinsertview": "Add new Doctor", the form on which any user adds a doctor (see
// SurveyInsertCon for what "Add" does).
//
// Object names: "surveyInsertView", "doctorName", "doctorClass", "doctorSpeciality",
// "doctorPharmacy", "regionField", "doctorZone", "doctorClinicTime", "doctorDayOff", "doctorStatus"
// with "statusesHelpButton", "doctorNotes", "addDoctor".
class SurveyInsertView : public QWidget {
  Q_OBJECT
 public:
  SurveyInsertView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  AppHost& m_host;
  QPointer<SurveyInsertCon> m_controller;
};
