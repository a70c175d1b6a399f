#pragma once

#include "control/crud/api_request.h"
#include "control/plan/plan_requests.h"
#include "model/class/statusrequest.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

class AppHost;

// The form of a weekly plan: the week's first day and a text for each working day. Sent, the
// backend's "success" closes the form with "done"; any other answer warns and keeps the form; a
// request that fails shows nothing (its kind is the post state) and keeps the form.
class PlanFormCon : public platform::Controller {
  Q_OBJECT
 public:
  TextController date;  // "yyyy-M-d", as the date picker writes it
  TextController sat;
  TextController sun;
  TextController mon;
  TextController tu;
  TextController wed;
  TextController thu;
  FormState formKey;
  StatusRequest postState = StatusRequest::non;

  // Whether the fields are required (a new plan) or may be left empty (an edit).
  virtual bool validates() const = 0;
  // "Add" or "Update".
  QCoro::Task<> submit();

 protected:
  explicit PlanFormCon(AppHost& host, QObject* parent = nullptr);
  plan_requests::WeekTexts texts() const;
  virtual ApiRequest request() const = 0;
  virtual QString doneText() const = 0;

  AppHost& m_host;

 private:
  static QCoro::Task<> send(QPointer<PlanFormCon> self);
};

// "/plan": a new weekly plan, every field required.
class PlanCon : public PlanFormCon {
  Q_OBJECT
 public:
  explicit PlanCon(AppHost& host, QObject* parent = nullptr) : PlanFormCon(host, parent) {}
  bool validates() const override { return true; }
  QCoro::Task<> addPlan() { return submit(); }

 protected:
  ApiRequest request() const override;
  QString doneText() const override { return QStringLiteral("The information is accomplished"); }
};

// "/planedit": the plan of the arguments {planid, date, sat, ... thu}; nothing is required.
class PlanEditCon : public PlanFormCon {
  Q_OBJECT
 public:
  PlanEditCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  void onInit() override;
  bool validates() const override { return false; }
  QCoro::Task<> updatePlan() { return submit(); }
  QString planId;

 protected:
  ApiRequest request() const override;
  QString doneText() const override { return QStringLiteral("The information is updated"); }

 private:
  QVariantMap m_arguments;
};
