#pragma once

#include "control/crud/api_request.h"
#include "control/plan/plan_data_table.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;

// The controller of a grid of weekly plans (a zone's, the own zone's, the team's): the page asks
// it for the rows each time it is built. Any failure of the load (the backend out of reach, a bad
// status, a row that does not read) leaves the state fail: the page shows the no-data picture.
class PlanGridCon : public platform::Controller {
  Q_OBJECT
 public:
  StatusRequest statusRequest = StatusRequest::loading;
  PlanDataTable planDataTable;

  // Replaces planDataTable with the rows of the reply.
  QCoro::Task<> getData();

 protected:
  explicit PlanGridCon(AppHost& host, QObject* parent = nullptr);
  ~PlanGridCon() override;
  // The call that fetches this grid's plans.
  virtual ApiRequest request() const = 0;

  AppHost& m_host;

 private:
  static QCoro::Task<> load(QPointer<PlanGridCon> self);
};

// The weekly plans of the zone named by the route's argument "zone".
class PlanSuperCon : public PlanGridCon {
  Q_OBJECT
 public:
  PlanSuperCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  QString zone;

 protected:
  ApiRequest request() const override;
};

// The weekly plans of the signed-in user's own zone.
class PlasAdminCon : public PlanGridCon {
  Q_OBJECT
 public:
  explicit PlasAdminCon(AppHost& host, QObject* parent = nullptr) : PlanGridCon(host, parent) {}

 protected:
  ApiRequest request() const override;
};

// The weekly plans of the signed-in user's team.
class PlasTeamViewCon : public PlanGridCon {
  Q_OBJECT
 public:
  explicit PlasTeamViewCon(AppHost& host, QObject* parent = nullptr) : PlanGridCon(host, parent) {}

 protected:
  ApiRequest request() const override;
};
