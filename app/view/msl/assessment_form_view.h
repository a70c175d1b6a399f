#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class AssessmentFormController;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/AssessmentFormView", "Assessment": the representative (when adding), the quartile and the year,
// and the six scores. "Send" (or "Update") asks to confirm the total first; while the request runs
// the button reads "Please Wait....".
//
// Object names: "assessmentFormView", "userPicker", "quartilePartMenu", "yearPartMenu",
// "scoreField1" to "scoreField6", "sendAssessment".
class AssessmentFormView : public QWidget {
  Q_OBJECT
 public:
  AssessmentFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();
  void refreshButton();

  AppHost& m_host;
  QPointer<AssessmentFormController> m_controller;
  platform::Section* m_button = nullptr;
};
