#pragma once

#include "model/class/daily_report_model.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class AppHost;

// The zones that have daily reports, one report row per zone in the backend's order (only its
// "report_zone" is read): the zone lists of the report database, the statistics and the plans.
// It loads by itself once registered.
class AnalysisByZoneCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit AnalysisByZoneCon(AppHost& host, QObject* parent = nullptr);
  ~AnalysisByZoneCon() override;

  StatusRequest statusRequest = StatusRequest::loading;
  QList<DailyReportModel> reports;

  void onInit() override;
  // Replaces `reports`; a failure shows in statusRequest. The backend out of reach leaves the list
  // loading (the request layer has told the user).
  QCoro::Task<> getData();

  // The zone a row names; "null" for a row without one, as the grids show an absent value.
  static QString zoneOf(const DailyReportModel& row);

 private:
  static QCoro::Task<> load(QPointer<AnalysisByZoneCon> self);

  AppHost& m_host;
};
