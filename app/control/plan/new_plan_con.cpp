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

// The plans may be the last thing holding the calendar's entries.
NewPlanCon::~NewPlanCon() { platform::releaseInBackground(std::move(appointments)); }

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
  // Its file runs to tens of megabytes: read on a worker, and awaited by the reads and the write.
  // Read only when the backend cannot give the plans: kept as their stored bytes meanwhile.
  if (!box) box = store->openBoxInBackground(kBoxName, platform::BoxStore::Content::keptAsBytes);
  if (box) box->setKeepsWrittenBytes(true);
  return box;
}

void NewPlanCon::keep(QList<QJsonObject> fetched, const QString& tenant) {
  platform::Box* stored = openBox();
  if (!stored) return;
  // Written on a worker: a firm's plans run to tens of thousands. A newer list written meanwhile
  // wins; a write that fails leaves the last list kept. The rows are handed over: the write holds
  // the last of them, each let go of once written.
  std::function<QList<QPair<platform::BoxKey, QVariant>>()> make = [fetched = std::move(fetched),
                                                                    tenant]() mutable {
    const QList<QJsonObject> rows = std::exchange(fetched, {});
    QList<QPair<platform::BoxKey, QVariant>> entries;
    entries.reserve(rows.size() + 1);
    entries.append({platform::BoxKey(kTenantKey), tenant});
    // Each row is written as the map it reads as, built in turn as it is written.
    for (qsizetype i = 0; i < rows.size(); ++i)
      entries.append({platform::BoxKey(qint64(i)), QVariant(rows[i])});
    return entries;
  };
  const QPointer<platform::Box> target(stored);
  platform::spawn("keeping the calendar plans",
                  [](QPointer<platform::Box> target,
                     std::function<QList<QPair<platform::BoxKey, QVariant>>()> make) -> QCoro::Task<> {
                    if (!target) co_return;
                    try {
                      // A box still being read from its file takes the write once it is read.
                      co_await target->loaded();
                      if (!target) co_return;
                      QCoro::Task<bool> writing = target->replaceEntriesInBackground(std::move(make));
                      co_await std::move(writing);
                    } catch (const std::exception& error) {
                      qCWarning(lcCalendarPlans) << "the calendar plans could not be kept:" << error.what();
                    }
                  }(target, std::move(make)));
}

QCoro::Task<> NewPlanCon::fetchPlan() { return load(QPointer<NewPlanCon>(this)); }

QCoro::Task<> NewPlanCon::load(QPointer<NewPlanCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->isLoading = true;
  self->update();
  const QString tenant = Session(*host).company().textForm();
  const ApiRequest request = plan_requests::calendarPlans();
  bool loaded = false;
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
    loaded = true;
    self->planCount = fetched.size();
    platform::releaseInBackground(std::exchange(self->appointments, std::move(appointments)));
    self->keep(std::move(fetched), tenant);
    if (self->planCount == 0)
      snackException(*host, QStringLiteral("No plans found yet."), false, QStringLiteral("No Data"));
  } catch (const std::exception& error) {
    qCInfo(lcCalendarPlans) << "the calendar plans were not loaded:" << error.what();
  }
  if (!self) co_return;
  if (!loaded) {
    // The last plans of this tenant, when this installation has any.
    co_await showKept(self, tenant);
    if (!self) co_return;
    snackException(*host, QStringLiteral("Error loading plans."), false, QStringLiteral("Error"));
  }
  self->isLoading = false;
  self->update();
}

QCoro::Task<> NewPlanCon::showKept(QPointer<NewPlanCon> self, QString tenant) {
  platform::Box* stored = self->openBox();
  if (!stored) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Made on the box's worker as its entries are read, each map let go of once its entry is made;
  // the tenant comes last (text keys follow the numbers).
  struct Kept {
    QString tenant;
    qsizetype count = 0;
    QList<platform::CalendarEntry> entries;
  };
  auto kept = std::make_shared<Kept>();
  std::function<void(const platform::BoxKey&, const QVariant&)> visit = [kept](const platform::BoxKey& key,
                                                                               const QVariant& value) {
    if (!key.isInt()) {
      if (key.toText() == kTenantKey) kept->tenant = value.toString();
      return;
    }
    ++kept->count;
    if (std::optional<platform::CalendarEntry> entry = PlanDataSource::entryOf(value.toMap()))
      kept->entries.append(std::move(*entry));
  };
  try {
    QCoro::Task<> reading = stored->visitInBackground(std::move(visit));
    co_await std::move(reading);
  } catch (const std::exception& error) {
    qCWarning(lcCalendarPlans) << "the kept calendar plans could not be read:" << error.what();
    co_return;
  }
  if (!self || kept->tenant != tenant || kept->count == 0) co_return;
  std::function<platform::CalendarEntries()> prepare = [kept] {
    return platform::CalendarEntries::prepare(std::exchange(kept->entries, {}));
  };
  platform::CalendarEntries appointments;
  try {
    appointments = co_await crud_detail::onWorkerFor(host, std::move(prepare));
  } catch (const std::exception& error) {
    qCInfo(lcCalendarPlans) << "the kept calendar plans were not shown:" << error.what();
    co_return;
  }
  if (!self) {
    platform::releaseInBackground(std::move(appointments));
    co_return;
  }
  self->planCount = kept->count;
  platform::releaseInBackground(std::exchange(self->appointments, std::move(appointments)));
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
