#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class PlanFormCon;

// "Weekly Plan": the form of a weekly plan (a new one or an edit): the week's first day from the
// date picker, a field per working day, and the button that sends it.
//
// Object names: "planDateField", "planSatField" ... "planThuField", "submitPlan" (the button).
class PlanFormPage : public QWidget {
  Q_OBJECT
 public:
  // `dateHint` and `button` differ between the new plan and the edit.
  PlanFormPage(AppHost& host, PlanFormCon* controller, const QString& dateHint, const QString& button,
               QWidget* parent = nullptr);

 private:
  QWidget* buildForm(const QString& dateHint, const QString& button);

  AppHost& m_host;
  QPointer<PlanFormCon> m_controller;
};

namespace platform {
class PageContext;
}

// "/plan": a new weekly plan.
class PlanView : public PlanFormPage {
  Q_OBJECT
 public:
  PlanView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};

// "/planedit": the weekly plan of the route's arguments.
class PlanEdit : public PlanFormPage {
  Q_OBJECT
 public:
  PlanEdit(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
