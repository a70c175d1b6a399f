#include "control/plan/new_plan_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/plan/plan_data_source.h"
#include "control/plan/plan_requests.h"
#include "model/function/snackexception.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCalendarPlans, "velmora.plan.calendar")

namespace {
const QString kBoxName = QStringLiteral("planBox");
// The key under which the box names the tenant its plans belong to; the plans are under numbers.
const QString kTenantKey = QStringLiteral("tenant");

QJsonObject planRow(const QJsonObject& row) { return row; }
}  // namespace

NewPlanCon::NewPlanCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), dateController(this), regionController(this), m_host(host) {}

// The plans may be the last thing holding the reply's rows and their entries.
NewPlanCon::~NewPlanCon() { platform::releaseInBackground(std::move(plans), std::move(appointments)); }

void NewPlanCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  const SessionText id = session.id();
  const SessionText name = session.username();
  if (!id || !name) {
    qCWarning(lcCalendarPlans) << "the session has no id or user name: no plans are loaded";
    return;
  }
  userID = *id;
  userName = *name;
  platform::spawn("loading the calendar plans", fetchPlan());
}

platform::Box* NewPlanCon::openBox() {
  if (box) return box;
  MyService* service = m_host.registry().find<MyService>();
  platform::BoxStore* store = service ? service->boxStore() : nullptr;
  if (!store) return nullptr;
  box = store->box(kBoxName);
  if (!box) box = store->openBox(kBoxName);
  // Read only when the backend cannot give the plans: kept as their stored bytes meanwhile.
  if (box) box->setKeepsWrittenBytes(true);
  return box;
}

void NewPlanCon::keep(const QList<QJsonObject>& fetched, const QString& tenant) {
  platform::Box* stored = openBox();
  if (!stored) return;
  // Written on a worker: a firm's plans run to tens of thousands. A newer list written meanwhile
  // wins; a write that fails leaves the last list kept.
  std::function<QList<QPair<platform::BoxKey, QVariant>>()> make = [fetched, tenant] {
    QList<QPair<platform::BoxKey, QVariant>> entries;
    entries.reserve(fetched.size() + 1);
    entries.append({platform::BoxKey(kTenantKey), tenant});
    // Each row is written as the map it reads as, built in turn as it is written.
    for (qsizetype i = 0; i < fetched.size(); ++i)
      entries.append({platform::BoxKey(qint64(i)), QVariant(fetched[i])});
    return entries;
  };
  platform::spawn("keeping the calendar plans", [](QCoro::Task<bool> writing) -> QCoro::Task<> {
    try {
      co_await std::move(writing);
    } catch (const std::exception& error) {
      qCWarning(lcCalendarPlans) << "the calendar plans could not be kept:" << error.what();
    }
  }(stored->replaceEntriesInBackground(std::move(make))));
}

QList<QVariantMap> NewPlanCon::kept(const QString& tenant) const {
  QList<QVariantMap> list;
  if (!box || box->get(platform::BoxKey(kTenantKey)).toString() != tenant) return list;
  for (const platform::BoxKey& key : box->keys())
    if (key.isInt()) list.append(box->get(key).toMap());
  return list;
}

QCoro::Task<> NewPlanCon::fetchPlan() { return load(QPointer<NewPlanCon>(this)); }

QCoro::Task<> NewPlanCon::load(QPointer<NewPlanCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isLoading = true;
  self->update();
  const QString tenant = Session(*host).company().textForm();
  const ApiRequest request = plan_requests::calendarPlans();
  try {
    CrudUpdate crud(*host);
    QList<QJsonObject> fetched = co_await crud.fetchDataWithModelAndList<QJsonObject>(request, &planRow);
    std::function<platform::CalendarEntries()> read = [fetched] {
      return platform::CalendarEntries::prepare(PlanDataSource(fetched).appointments);
    };
    platform::CalendarEntries appointments = co_await crud_detail::onWorkerFor(host, std::move(read));
    if (!self) {
      platform::releaseInBackground(std::move(fetched), std::move(appointments));
      co_return;
    }
    platform::releaseInBackground(std::exchange(self->plans, fetched),
                                  std::exchange(self->appointments, std::move(appointments)));
    self->keep(fetched, tenant);
    if (self->plans.isEmpty())
      snackException(*host, QStringLiteral("No plans found yet."), false, QStringLiteral("No Data"));
  } catch (const std::exception& error) {
    qCInfo(lcCalendarPlans) << "the calendar plans were not loaded:" << error.what();
    if (!self) co_return;
    // The last plans of this tenant, when this installation has any.
    self->openBox();
    if (const QList<QVariantMap> stored = self->kept(tenant); !stored.isEmpty()) {
      QList<QJsonObject> rows;
      rows.reserve(stored.size());
      for (const QVariantMap& plan : stored) rows.append(QJsonObject::fromVariantMap(plan));
      self->plans = std::move(rows);
      self->appointments = platform::CalendarEntries::prepare(PlanDataSource(stored).appointments);
    }
    snackException(*host, QStringLiteral("Error loading plans."), false, QStringLiteral("Error"));
  }
  self->isLoading = false;
  self->update();
}

bool NewPlanCon::startAdding(QDate day) {
  if (!day.isValid()) return false;
  if (day.dayOfWeek() == Qt::Friday) {
    snackException(m_host, QStringLiteral("Friday is an off day. No plans can be added."), false,
                   QStringLiteral("Off Day"));
    return false;
  }
  dateController.setText(day.toString(QStringLiteral("yyyy-MM-dd")));
  return true;
}

QCoro::Task<bool> NewPlanCon::insertPlan() { return insert(QPointer<NewPlanCon>(this)); }

QCoro::Task<bool> NewPlanCon::insert(QPointer<NewPlanCon> self) {
  if (!self) co_return false;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = plan_requests::insertCalendarPlan(self->dateController.text(), self->userName,
                                                               self->regionController.text(), self->userID);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  if (!self || !reply || !crud_detail::isSuccess(*reply)) co_return false;
  self->dateController.setText(QString());
  self->regionController.setText(QString());
  snackException(*host, QStringLiteral("Plan Inserted Successfully"), true, QStringLiteral("Success"));
  co_return true;
}
