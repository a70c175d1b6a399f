/*
 * Loads the vacation requests the user may see, sends decisions on them and notifies the people
 * concerned. onInit() reads the session and starts the first load; a stored new request and an
 * answered decision load the list again. Approving and refusing meet in decide(), which posts,
 * notifies the requester and then reloads. The coroutines are static and hold a QPointer, checked
 * after a wait before the controller is touched again, since the page can close meanwhile. Loads
 * and decisions share statusRequest, which is what the page shows as busy.
 */
#include "control/vacation/vacation_viewcon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/vacation/vacation_requests.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/send_notification_class.h"
#include "model/function/snackexception.h"

#include "platform/feedback/feedback.h"
#include "platform/state/router.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/typed_items.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVacationView, "velmora.vacation.list")

namespace {
// Both texts must begin with the decision itself, because decisionWord() takes their first word
// for the closing message: "Approved By - Sara" gives "approved".
const QString kApprovedBy = QStringLiteral("Approved By -");
const QString kRefusedBy = QStringLiteral("Refused By -");

// "approved" or "refused": the first word of the decision text.
QString decisionWord(const QString& actionDo) { return actionDo.section(u' ', 0, 0).toLower(); }

void tellEmptyReason(AppHost& host) {
  platform::Notice notice;
  notice.kind = platform::Notice::Kind::snackbar;
  notice.tone = QStringLiteral("error");
  notice.title = QStringLiteral("Error");
  notice.text = QStringLiteral("Reason cannot be empty");
  notice.look.insert(QStringLiteral("durationMs"), 3000);
  notice.look.insert(QStringLiteral("edge"), QStringLiteral("bottom"));
  host.feedback().tell(notice);
}
}  // namespace

VacationViewcon::VacationViewcon(AppHost& host, QObject* parent)
    : platform::Controller(parent), m_host(host) {}

// A long list of requests is freed on a worker when the page goes.
VacationViewcon::~VacationViewcon() { platform::releaseInBackground(std::move(table), std::move(gridRows)); }

// The three session values are checked before any is stored, so the controller has all of them or
// none.
void VacationViewcon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  const SessionText rule = session.rule();
  const SessionText zone = session.zone();
  const SessionText id = session.id();
  if (!rule || !zone || !id) {
    qCWarning(lcVacationView) << "the session has no rule, zone or id: no vacations are loaded";
    return;
  }
  userRule = *rule;
  userZone = *zone;
  userID = *id;
  // Set before getData() is called, because load() returns at once while this is false. After an
  // incomplete session it stays false, which also keeps decides() false.
  m_ready = true;
  platform::spawn("loading the vacation requests", getData());
}

// m_ready is tested as well because userRule is empty until the session is read, and an empty rule
// would otherwise pass for a decider's.
bool VacationViewcon::decides() const { return m_ready && userRule != QLatin1String("0"); }

// Every rule but "1" gives the final decision's column, a field user's "0" included, so approve
// and refuse ask decides() first.
QString VacationViewcon::actionOn() const {
  return userRule == QLatin1String("1") ? QStringLiteral("vacation_first")
                                        : QStringLiteral("vacation_second");
}

QString VacationViewcon::decidingName() const { return Session(m_host).username().orEmpty(); }

QCoro::Task<> VacationViewcon::getData() { return load(QPointer<VacationViewcon>(this)); }

// Fetches the list the rule allows, has its grid rows made on a worker and then swaps both in. A
// failed result or an exception leaves the previous table and rows in place.
QCoro::Task<> VacationViewcon::load(QPointer<VacationViewcon> self) {
  if (!self || !self->m_ready) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request =
      self->userRule == QLatin1String("0")   ? vacation_requests::ownRequests(self->userID)
      : self->userRule == QLatin1String("1") ? vacation_requests::requestsOfZone(self->userZone)
                                             : vacation_requests::allRequests();
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<VacationModel>> result =
        co_await crud.newfetchDataWithModelAndList<VacationModel>(request, &VacationModel::fromJson);
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      // Thousands of requests: their grid rows are made on a worker, and taken here in one step.
      QList<VacationModel> vacations = std::move(result.value());
      // The lambda captures its own handle on the list, not `self`, so the worker does not depend
      // on the page. QList is implicitly shared, so this does not duplicate the records.
      std::function<platform::GridRows()> make = [vacations] {
        return platform::GridRows::prepare(platform::itemsOf(vacations));
      };
      QCoro::Task<platform::GridRows> making = platform::onWorker<platform::GridRows>(std::move(make));
      platform::GridRows rows = co_await std::move(making);
      if (!self) {
        platform::releaseInBackground(std::move(rows), std::move(vacations));
        co_return;
      }
      // Table and grid rows are exchanged with no wait between them, so the page does not see the
      // rows of one load beside the table of another. The old pair goes to a worker to be freed.
      platform::releaseInBackground(std::exchange(self->table, VacationDataTable(std::move(vacations))),
                                    std::exchange(self->gridRows, std::move(rows)));
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    // Out of reach: the request layer has told the user; the list keeps waiting.
    qCInfo(lcVacationView) << "the vacation requests were not loaded:" << error.what();
  }
  // Reached after success, failure and exception alike; after an exception the state is still the
  // loading set at the start.
  if (self) self->update();
}

QCoro::Task<> VacationViewcon::addVacation() { return openForm(QPointer<VacationViewcon>(this)); }

// The wait lasts until the form closes, and any result but "done" leaves the list alone.
// VacationInsertCon closes with "done" before it notifies the leaders, so this reload does not
// wait for those sends.
QCoro::Task<> VacationViewcon::openForm(QPointer<VacationViewcon> self) {
  if (!self || !self->m_host.router()) co_return;
  const QVariant result = co_await self->m_host.router()->toNamed(QStringLiteral("/vacationinsert"));
  if (self && result.toString() == QLatin1String("done")) co_await load(self);
}

// The request is taken by value because the reload inside decide() replaces the table, and its
// fields are read again after that.
QCoro::Task<> VacationViewcon::approve(VacationModel vacation) {
  return approveAndTell(QPointer<VacationViewcon>(this), std::move(vacation));
}

// The name, the approval text and the leader flag are worked out before the wait, so the part
// after it needs only the host and the copied request.
QCoro::Task<> VacationViewcon::approveAndTell(QPointer<VacationViewcon> self, VacationModel vacation) {
  if (!self || !self->decides()) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const QString name = self->decidingName();
  const QString approval = kApprovedBy + u' ' + name;
  const bool leader = self->userRule == QLatin1String("1");
  const QString message =
      leader ? QStringLiteral("Your vacation has been pre-approved by ") + name +
                   QStringLiteral(", Please waiting for final decision")
             : QStringLiteral("Your vacation has been ") + approval +
                   QStringLiteral(", This is the final decision. Have fun on your vacation!");
  // This wait covers the post, the requester's notification and the reload. If the page closes
  // after the backend took the decision, the result is still true and the final deciders are still
  // told.
  const bool taken =
      co_await self->actionFunction(self->actionOn(), approval, QString::number(vacation.vacation_id),
                                    QString::number(vacation.usersid), message);
  // Only a first approval the backend took is worth the final deciders' attention.
  if (!leader || !taken || !host) co_return;
  // For a 3-day request the text ends in "Note its pre-approved by - Sara": the lowercased prefix
  // completes the "pre-" before it.
  const QString content = vacation.usersname + QStringLiteral(" has requested a new vacation for ") +
                          QString::number(vacation.vacation_days) +
                          QStringLiteral(
                              " day. Please review this request and approve/deny it in the vacation "
                              "section. Note its pre-") +
                          kApprovedBy.toLower() + u' ' + name;
  SendNotificationService service(*host);
  co_await service.sendForRule(host->registry().find<MyService>(), content);
}

// True means that the refusal was started, not that the backend took it: this is no coroutine and
// returns without waiting for the answer. The reason is checked before the right to decide, so a
// blank one brings the snackbar in either case.
bool VacationViewcon::refuse(const VacationModel& vacation, const QString& reason) {
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) {
    tellEmptyReason(m_host);
    return false;
  }
  if (!decides()) return false;
  const QString refusal = kRefusedBy + u' ' + decidingName();
  const QString message = QStringLiteral("Your vacation has been ") + refusal +
                          QStringLiteral(" for the following reason: ") + trimmed;
  // The ids are passed as texts of their own, so the spawned task does not refer to `vacation`
  // once the caller's object is gone.
  platform::spawn("refusing a vacation",
                  actionFunction(actionOn(), refusal, QString::number(vacation.vacation_id),
                                 QString::number(vacation.usersid), message));
  return true;
}

QCoro::Task<bool> VacationViewcon::actionFunction(QString actionOn, QString actionDo, QString vacationID,
                                                  QString usersid, QString message) {
  return decide(QPointer<VacationViewcon>(this), std::move(actionOn), std::move(actionDo),
                std::move(vacationID), std::move(usersid), std::move(message));
}

// Posts one decision and reports whether the backend took it. A missing reply ends here with the
// old state restored; a reply of any kind leads to a reload, so that the list shows what is stored
// now.
QCoro::Task<bool> VacationViewcon::decide(QPointer<VacationViewcon> self, QString actionOn, QString actionDo,
                                          QString vacationID, QString usersid, QString message) {
  if (!self) co_return false;
  const QPointer<AppHost> host(&self->m_host);
  // Kept so that a post without a reply can put back what the page showed, for instance a loaded
  // list, instead of leaving it busy.
  const StatusRequest before = self->statusRequest;
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = vacation_requests::decide(vacationID, actionOn, actionDo);
  CrudUpdate crud(*host);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await crud.postData(request);
  } catch (const std::exception& error) {
    // Out of reach or no answer: the request layer has told the user.
    qCInfo(lcVacationView) << "a vacation decision was not sent:" << error.what();
  }
  // `reply` is empty both when the post threw and when it returned nothing, so one test below
  // serves both cases.
  if (!self) co_return false;
  if (!reply) {
    // Nothing was decided: the list shows what it showed.
    self->statusRequest = before;
    self->update();
    co_return false;
  }
  const QString word = decisionWord(actionDo);
  // Any status other than "success" is treated as a request already decided, and the user is told
  // so after the reload.
  const bool taken = reply->value(QStringLiteral("status")).toString() == QLatin1String("success");
  if (taken) {
    // This try is separate from the post's: a failed notification must not turn a stored decision
    // into a failed one, so `taken` keeps its value.
    try {
      SendNotificationService service(*host);
      co_await service.sendForByUserID(QStringLiteral("Vacation Answer"),
                                       QStringLiteral("Your vacation has been ") + actionDo, usersid,
                                       message);
    } catch (const std::exception& error) {
      // The decision is stored: the list still shows it (the request layer told of the failure).
      qCInfo(lcVacationView) << "the requester was not told of a decision:" << error.what();
    }
    // True although the page is gone, because approveAndTell() relies on it to notify the final
    // deciders.
    if (!self) co_return true;
  }
  // load() sets the loading state again and then the final one, so the state saved in `before` is
  // not restored on this path.
  co_await load(self);
  if (!self || !host) co_return taken;
  if (taken)
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("The vacation request has been ") + word, DialogKind::success);
  else
    snackException(*host, QStringLiteral("The vacation request already has been ") + word + u'.', false,
                   QStringLiteral("Attention !!"));
  self->update();
  co_return taken;
}
