#pragma once

#include "control/users/users_data.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"
#include "platform/tasks/list_filter.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class AppHost;

// The colleague directory's state: the firm's users as the backend lists them, the rows the name
// search keeps, and the request's state. The list loads once when the page is built and again only
// when the search is cleared by its button; typing filters what was loaded, without a request. A
// load shows every row it brought, whatever the search says; what a search under way then finds is
// never shown.
class UsersView : public platform::Controller {
  Q_OBJECT
 public:
  explicit UsersView(AppHost& host, QObject* parent = nullptr);
  ~UsersView() override;

  StatusRequest statusRequest = StatusRequest::loading;
  QList<QJsonObject> allUsers;    // in reply order
  QList<QJsonObject> shownUsers;  // the rows of allUsers the search keeps, in that order
  TextController searchInput;

  void onInit() override;

  // Loads the list; a failure keeps the rows loaded before. Never throws.
  QCoro::Task<> getData();
  // Keeps the rows whose "users_name" contains `query`, ignoring letter case; an empty query keeps
  // every row, a row without a name none. A long directory is searched on a worker: the rows found
  // show a few turns later, unless another search or a load came first.
  void filterData(const QString& query);

 private:
  using Self = QPointer<UsersView>;
  static QCoro::Task<> load(Self self);

  AppHost& m_host;
  UsersData m_usersData;
  platform::ListFilter<QJsonObject> m_search;
};
