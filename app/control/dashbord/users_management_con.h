#pragma once

#include "control/crud/api_request.h"
#include "model/class/dashbord_model.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"
#include "platform/tasks/list_filter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class AppHost;

// What the two users-management screens share: the users the backend lists for the leader, the
// name search, the menu of actions built for one user each time it opens, and the actions.
//
// Rights: a screen works only for the role it is made for (the session's "rule"); for any other
// value it loads nothing and acts on no one. An action is carried out only when it is one the menu
// offers that user.
//
// An action is about the user whose menu it was chosen in: that user's id, photo name and name are
// taken when it is chosen and carried through the question and the request, so that another choice
// meanwhile never redirects it. A successful action has been reported by the dialog "Success" and
// is followed by a reload; a failed one shows nothing more and reloads nothing.
class UsersManagementCon : public platform::Controller {
  Q_OBJECT
 public:
  ~UsersManagementCon() override;

  platform::Observable<QList<DashbordModel>> allUsers;    // every user of the last load
  platform::Observable<QList<DashbordModel>> shownUsers;  // after the name search
  TextController searchText;
  platform::Observable<QStringList> actionList;  // the actions of the menu being opened
  QString selectedUserId;     // the text form of "users_id" of the user whose menu was used last
  QString selectedImageName;  // that user's "users_image" in its text form
  // A load has ended since the page opened: until then the spinner shows, after it the list, or
  // the no-data picture when the list is empty.
  bool loadEnded = false;

  // The session's role is the one this screen is for.
  bool allowed() const;

  void onInit() override;

  // Loads the list; completes when the load has ended (a failure keeps the lists). Never throws.
  QCoro::Task<> getUserData();
  // Keeps the users whose "users_name" contains `query`, ignoring letter case; an empty query
  // keeps every user, a user without a name none. A long list is searched on a worker: the users
  // found show a few turns later, unless another search or a load came first (a load shows every
  // user it brought, whatever the search says).
  void filterData(const QString& query);
  // The actions offered to `user`, into actionList; what the menu shows when it opens.
  QStringList openMenuFor(const DashbordModel& user);
  // Runs `action`, chosen in the menu of `user`.
  void onChanged(const QString& action, const DashbordModel& user);

 protected:
  UsersManagementCon(AppHost& host, QString rule, QObject* parent);

  // The user an action is about, as it was when the action was chosen.
  struct Target {
    QString id;
    QString image;
    QString name;
  };
  struct RoleChange {
    QString position;
    QString rule;
  };

  virtual ApiRequest listRequest() const = 0;
  virtual QStringList actionsFor(const DashbordModel& user) const = 0;
  // The position and rule an action gives; nothing for an action that changes no role.
  virtual std::optional<RoleChange> roleChangeOf(const QString& action) const;

  void activate(const Target& target);
  void deactivate(const Target& target);
  void remove(const Target& target);
  void askRoleChange(const Target& target, const RoleChange& change);

  AppHost& m_host;

 private:
  using Self = QPointer<UsersManagementCon>;
  static QCoro::Task<> load(Self self);
  static QCoro::Task<> act(Self self, ApiRequest request, QString successText);
  void askDeletion(const Target& target);

  QString m_rule;
  platform::ListFilter<DashbordModel> m_search;
};
