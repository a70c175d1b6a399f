#pragma once

#include "control/plan/plan_data_table.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;

// "/planuserview": the signed-in user's own weekly plans, loaded at the start and after every
// addition, edit and deletion; each action names the plan it acts on, not a row.
class PlanUserViewCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit PlanUserViewCon(AppHost& host, QObject* parent = nullptr);
  ~PlanUserViewCon() override;

  StatusRequest statusRequest = StatusRequest::loading;
  PlanDataTable planDataTable;

  void onInit() override;
  QCoro::Task<> getData();
  // Opens the new plan's form; reloads when it returns "done".
  QCoro::Task<> addPlan();
  // Opens `plan` in the edit form; reloads when it returns "done".
  QCoro::Task<> editPlan(PlanModel plan);
  // "Are you sure to delete?": "Yes" deletes `plan`, "No" dismisses every snackbar.
  void askDelete(const PlanModel& plan);
  QCoro::Task<> deletPlan(QString planId);

  // The edit form's arguments for `plan`: its id as text and its seven texts.
  static QVariantMap editArguments(const PlanModel& plan);

 private:
  static QCoro::Task<> load(QPointer<PlanUserViewCon> self);
  static QCoro::Task<> openThenReload(QPointer<PlanUserViewCon> self, QString route, QVariant arguments);
  static QCoro::Task<> remove(QPointer<PlanUserViewCon> self, QString planId);

  AppHost& m_host;
};
