#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class SurveyEditCon;
namespace platform {
class PageContext;
}

// "/surveyedit": "Update", the form on which a user corrects a doctor: all ten fields, or only the
// six the doctor cache holds when opened with {"isEdit": true} (see SurveyEditCon). The status field
// starts with nothing chosen, whatever the doctor's status: a full update is sent once a status was
// chosen on the form.
//
// Object names: "surveyEditView", "doctorName", "doctorClass", "doctorSpeciality",
// "doctorPharmacy", "regionField", "doctorZone", and in the full form "doctorClinicTime",
// "doctorDayOff", "doctorStatus" with "statusesHelpButton", "doctorNotes"; "updateDoctor".
class SurveyEditView : public QWidget {
  Q_OBJECT
 public:
  SurveyEditView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  AppHost& m_host;
  QPointer<SurveyEditCon> m_controller;
};
