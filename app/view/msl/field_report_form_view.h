#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class FieldReportFormCon;
namespace platform {
class PageContext;
}

// "/FieldReportFormView": "Add Report", or "Update Report" with the edit arguments. The date, the
// representative, the doctor (whose zone and region come with him), the products, the notes and
// an evaluation out of 10; checked when sent.
//
// Object names: "fieldReportFormView", "fieldDateField", "userPicker", "mslDoctorField",
// "productPicker", "fieldNotesField", "fieldEvaluationField", "sendFieldReport".
class FieldReportFormView : public QWidget {
  Q_OBJECT
 public:
  FieldReportFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();

  AppHost& m_host;
  QPointer<FieldReportFormCon> m_controller;
};
