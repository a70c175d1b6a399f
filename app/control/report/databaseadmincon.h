#pragma once

#include "model/class/statusrequest.h"
#include "model/class/user_model.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class AppHost;

// The users of one zone with their last report, behind the user lists of the report database and
// of the statistics. Opened without arguments it lists the signed-in user's own zone (the session's
// "zone") under the title "Data Analysis"; with {"zone": a zone name} that zone, titled with its
// name. It loads by itself once registered.
class DatabaseAdminCon : public platform::Controller {
  Q_OBJECT
 public:
  DatabaseAdminCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~DatabaseAdminCon() override;

  StatusRequest statusRequest = StatusRequest::loading;
  QList<UserModel> users;
  QString zone;
  QString title;  // a page showing the list may put its own in its place

  void onInit() override;
  // Replaces `users` with the zone's users; a failure leaves them and shows in statusRequest. The
  // backend out of reach leaves the list loading (the request layer has told the user).
  QCoro::Task<> getData();

 private:
  static QCoro::Task<> load(QPointer<DatabaseAdminCon> self);

  AppHost& m_host;
  QVariant m_arguments;
};
