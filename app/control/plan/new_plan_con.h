#pragma once

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"
#include "platform/widgets/month_calendar.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class AppHost;
namespace platform {
class Box;
}

// The calendar plans of both tabs of "/PlanStartView2": every plan of the tenant, asked for at each
// visit. The box "planBox" keeps the last list the backend gave, with the tenant it belongs to, and
// is shown only when the backend cannot give the plans: a plan added since shows at the next visit,
// and another firm's plans never show.
class NewPlanCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit NewPlanCon(AppHost& host, QObject* parent = nullptr);
  ~NewPlanCon() override;

  QString userID;
  QString userName;
  bool isLoading = false;
  TextController dateController;    // "yyyy-MM-dd"
  TextController regionController;  // kept between dialogs until an insert succeeds
  // The number of plans the last load gave (the backend's rows, or the box's). The rows themselves
  // are not held: a firm's plans run to a hundred thousand and more, and once the calendar's
  // entries are made and the box written, nothing reads them.
  qsizetype planCount = 0;
  // The plans as the calendar shows them, read from the rows and looked up by day on a worker
  // whenever they change.
  platform::CalendarEntries appointments;
  platform::Box* box = nullptr;

  // Reads the session ("id", "username"; nothing loads without them) and loads.
  void onInit() override;
  QCoro::Task<> fetchPlan();
  // A long press on `day` (invalid: a point without a day, the weekday names): false on a Friday,
  // the weekly day off, which the user is told, and false without a day, whose dialog would offer
  // the date of an earlier press; otherwise the dialog may open, its date set to the day.
  bool startAdding(QDate day);
  // Posts the dialog's plan; true when the backend took it (both fields are then emptied).
  QCoro::Task<bool> insertPlan();

 private:
  static QCoro::Task<> load(QPointer<NewPlanCon> self);
  // Shows the plans the box keeps for `tenant`, when it has any, read and made on workers.
  static QCoro::Task<> showKept(QPointer<NewPlanCon> self, QString tenant);
  static QCoro::Task<bool> insert(QPointer<NewPlanCon> self);
  platform::Box* openBox();
  void keep(QList<QJsonObject> fetched, const QString& tenant);

  AppHost& m_host;
};
