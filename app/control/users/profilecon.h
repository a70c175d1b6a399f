#pragma once

#include "control/users/users_data.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class AppHost;
class MyService;

// The signed-in user's own profile, as the backend holds it, and the deletion of the own account.
//
// Deleting: the account is deactivated on the server (the request users management sends); once
// the server agrees, this device ends the session as sign-out does (topics, preferences, the user's
// boxes), so that the next user of the machine sees nothing of this one, and shows the sign-in
// page with "Success" over it. A refusal says "Not Delete" and the session stays.
class ProfileCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit ProfileCon(AppHost& host, QObject* parent = nullptr);

  QList<QJsonObject> profileRows;  // the rows of the last successful load
  bool isLoading = false;
  platform::Observable<QString> imageUrl;  // the photo "/BlankForImageProfile" shows

  void onInit() override;

  // Loads the profile; a failure keeps the rows loaded before and tells nothing. Never throws.
  QCoro::Task<> getData();
  // Deletes the account of `id` (the row's "users_id" in its text form), which must be the
  // session's own: any other is refused with "Not Delete" and nothing is sent. Never throws.
  QCoro::Task<> deleteAccount(const QString& id);
  // Shows the photo at `url` full screen, on top of the profile.
  void openImage(const QString& url);

  // What "/profiledit" is opened with for `row`: the row's values as they are, the photo's name in
  // its text form.
  static QVariantMap editArguments(const QJsonObject& row);

 private:
  using Self = QPointer<ProfileCon>;
  static QCoro::Task<> load(Self self);
  static QCoro::Task<> remove(QPointer<AppHost> host, QPointer<MyService> service, QString id, Self self);

  AppHost& m_host;
  ProfileData m_profileData;
  QPointer<MyService> m_service;
};
