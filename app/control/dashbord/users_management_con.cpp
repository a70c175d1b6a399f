/*
 * Runs the users list and the actions on it for both management screens. A load fills allUsers and
 * shownUsers alike, a search then narrows shownUsers only, and a chosen action goes through
 * onChanged to a request, directly or after a question, and on success to a fresh load. The
 * coroutines are static and hold the controller by a guarded pointer, since the page can go while
 * a request is under way; each wait is followed by a new check of that pointer.
 */
#include "control/dashbord/users_management_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/dashbord/dashbord_requests.h"
#include "control/myservice/session.h"
#include "model/design/dialog_with_btn.h"
#include "model/function/page_actions.h"
#include "model/function/search_filters.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"

#include <utility>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUsersManagement, "velmora.usersmanagement")

namespace {
const QString kActive = QStringLiteral("Active");
const QString kDeactive = QStringLiteral("Deactive");
const QString kDelete = QStringLiteral("Delete");

bool nameHolds(const DashbordModel& user, const QString& query) {
  return user.usersName && containsIgnoringCase(*user.usersName, query);
}
}  // namespace

// The search callback writes to shownUsers, which is declared before m_search and so is built
// before it.
UsersManagementCon::UsersManagementCon(AppHost& host, QString rule, QObject* parent)
    : platform::Controller(parent),
      allUsers({}, this),
      shownUsers({}, this),
      searchText(this),
      actionList({}, this),
      m_host(host),
      m_rule(std::move(rule)),
      m_search(nameHolds, [this](QList<DashbordModel> shown) {
        // The former list is only swapped out inside mutate and handed to the worker afterwards,
        // so its records are not destroyed in this turn.
        QList<DashbordModel> former;
        shownUsers.mutate(
            [&](QList<DashbordModel>& list) { former = std::exchange(list, std::move(shown)); });
        platform::releaseInBackground(std::move(former));
        update();
      }) {}

// A firm's users run to tens of thousands: leaving the screen frees them on a worker rather than in
// the turn that takes the user home.
UsersManagementCon::~UsersManagementCon() {
  platform::releaseInBackground(allUsers.take(), shownUsers.take());
}

bool UsersManagementCon::allowed() const { return Session(m_host).rule() == m_rule; }

// For another role no load starts, and loadEnded stays false.
void UsersManagementCon::onInit() {
  if (allowed()) platform::spawn("loading the users", getUserData());
}

QCoro::Task<> UsersManagementCon::getUserData() { return load(Self(this)); }

// The pointer is taken by value so that it lives in the coroutine's frame, not in the controller
// that may be destroyed during the wait.
QCoro::Task<> UsersManagementCon::load(Self self) {
  if (!self || !self->allowed()) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // The request is built before the first wait, while the derived object that supplies it is
  // surely alive.
  const ApiRequest request = self->listRequest();
  const RowDecoder<DashbordModel> reader = &DashbordModel::fromJson;
  try {
    CrudUpdate crud(*host);
    QList<DashbordModel> users = co_await crud.fetchDataWithModelAndList<DashbordModel>(request, reader);
    if (!self) {
      platform::releaseInBackground(std::move(users));
      co_return;
    }
    // Taken as they are, not compared record by record with the tens of thousands shown; the
    // lists they replace are freed on a worker.
    const platform::StepTrace step("users management: take the users");
    // A search under way went through the users this load replaces.
    self->m_search.drop();
    // Both lists are given the same QList, whose implicit sharing means the records are not copied
    // for the second one.
    QList<DashbordModel> formerAll;
    QList<DashbordModel> formerShown;
    self->allUsers.mutate([&](QList<DashbordModel>& all) { formerAll = std::exchange(all, users); });
    self->shownUsers.mutate([&](QList<DashbordModel>& shown) { formerShown = std::exchange(shown, users); });
    platform::releaseInBackground(std::move(formerAll), std::move(formerShown), std::move(users));
  } catch (const std::exception& error) {
    // The request layer has told the user what needs telling; the lists stay as they were.
    qCInfo(lcUsersManagement) << "the users could not be loaded:" << error.what();
    // A failure may also arrive after the page has gone, and then there is no state left to
    // update.
    if (!self) co_return;
  }
  // Success and failure both come here, so a failed first load ends the spinner too.
  self->loadEnded = true;
  self->update();
}

// Searches allUsers, not the list on show, so shortening the query brings back users an earlier
// search had left out.
void UsersManagementCon::filterData(const QString& query) { m_search.filter(allUsers.get(), query); }

// The list is built anew at each opening and is empty when the session's role is not this
// screen's.
QStringList UsersManagementCon::openMenuFor(const DashbordModel& user) {
  actionList.set(allowed() ? actionsFor(user) : QStringList());
  return actionList.get();
}

std::optional<UsersManagementCon::RoleChange> UsersManagementCon::roleChangeOf(const QString&) const {
  return std::nullopt;
}

void UsersManagementCon::onChanged(const QString& action, const DashbordModel& user) {
  // Only what the menu offers this user, and only for the role the screen is for.
  if (!allowed() || !actionsFor(user).contains(action)) return;
  // Copied out of the user now, because a reload may replace the lists while a question is open. A
  // missing photo becomes the text "null", which the deletion request sends as it is.
  const Target target{user.idText(), user.usersImage.value_or(QStringLiteral("null")), user.nameText()};
  selectedUserId = target.id;
  selectedImageName = target.image;
  if (action == kActive)
    activate(target);
  else if (action == kDeactive)
    deactivate(target);
  else if (action == kDelete)
    askDeletion(target);
  else if (const std::optional<RoleChange> change = roleChangeOf(action))
    askRoleChange(target, *change);
  update();
}

void UsersManagementCon::activate(const Target& target) {
  platform::spawn("activating a user", act(Self(this), dashbord_requests::approve(target.id),
                                           QStringLiteral("The selection has been approved")));
}

void UsersManagementCon::deactivate(const Target& target) {
  platform::spawn("deactivating a user", act(Self(this), dashbord_requests::deactivate(target.id),
                                             QStringLiteral("The selection has been deactivated")));
}

void UsersManagementCon::remove(const Target& target) {
  platform::spawn("deleting a user", act(Self(this), dashbord_requests::deleteUser(target.id, target.image),
                                         QStringLiteral("The selection has been deleted")));
}

// Only "Yes" leads to a request. The dialog can outlive the page, so its callbacks hold guarded
// pointers and their own copy of the target.
void UsersManagementCon::askDeletion(const Target& target) {
  Self self(this);
  QPointer<AppHost> host(&m_host);
  dialogWithBtn(
      m_host, DialogKind::info, QStringLiteral("Are you sure to delete ") + target.name + QStringLiteral("?"),
      QStringLiteral("Yes"),
      [self, target] {
        if (self) self->remove(target);
      },
      QStringLiteral("No"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      });
}

// The "No" button is passed first here, the reverse of askDeletion, so each callback must stay
// paired with its own label.
void UsersManagementCon::askRoleChange(const Target& target, const RoleChange& change) {
  Self self(this);
  QPointer<AppHost> host(&m_host);
  dialogWithBtn(
      m_host, DialogKind::info,
      QStringLiteral("Are you sure to upgrade (") + target.name + QStringLiteral(") to ") + change.position,
      QStringLiteral("No"),
      [host] {
        if (host) closeCurrentSnackbarAction(*host);
      },
      QStringLiteral("Yes"),
      [self, target, change] {
        if (!self) return;
        platform::spawn("changing a user's role",
                        act(self, dashbord_requests::upgrade(target.id, change.position, change.rule),
                            QStringLiteral("The ") + target.name + QStringLiteral(" has been upgraded to ") +
                                change.position));
      });
}

// Shared by all the actions. The role is checked again because time may have passed since the
// choice while a question was open, and the request and text are taken by value to outlast the
// caller.
QCoro::Task<> UsersManagementCon::act(Self self, ApiRequest request, QString successText) {
  if (!self || !self->allowed()) co_return;
  const QPointer<AppHost> host(&self->m_host);
  try {
    CrudUpdate crud(*host);
    co_await crud.functionWithDialog(request, successText);
  } catch (const std::exception& error) {
    qCInfo(lcUsersManagement) << "the action failed:" << error.what();
    // Leaving here skips the reload, so the lists keep what they showed before the failed action.
    co_return;
  }
  if (!self) co_return;
  // Reloading replaces both lists, so a search result on show gives way to the full list.
  co_await load(self);
  if (self) self->update();
}
