#include "features/accounts.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace demo::features {

namespace {
// The account of `email` in the data that the endpoints change (case-insensitive).
DemoUser* accountOf(DemoData& data, const QString& email) {
  return const_cast<DemoUser*>(data.userByEmail(email));
}

DemoUser* accountWithId(DemoData& data, const QString& id) {
  bool ok = false;
  const qint64 number = id.trimmed().toLongLong(&ok);
  return ok ? const_cast<DemoUser*>(data.userById(number)) : nullptr;
}

// Another account has this phone number already.
bool phoneTaken(const DemoData& data, const QString& phone, qint64 owner) {
  return std::any_of(data.users.cbegin(), data.users.cend(),
                     [&](const DemoUser& user) { return user.id != owner && user.phone == phone; });
}

// The name a stored picture gets: the account's, with the extension it was sent with.
// The sent name is the client's: an extension that is not letters and digits becomes "jpg", so that
// the stored name is never a path.
QString storedImageName(qint64 id, const QString& sentName) {
  QString extension = sentName.mid(sentName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
  static const QRegularExpression plain(QStringLiteral("\\A[a-z0-9]{1,5}\\z"));
  if (!plain.match(extension).hasMatch()) extension = QStringLiteral("jpg");
  return QStringLiteral("user%1.%2").arg(id).arg(extension);
}

// A new account signs in the way the client leads it in: the e-mail code first, then the personal
// information; only an account that has done both is told that it waits for its activation.
testing_support::ScriptedReply signIn(DemoBackend* demo, const DemoBackend::Request& request) {
  const DemoUser* user = demo->data().userByEmail(request.field(QStringLiteral("email")));
  if (!user || user->password != request.field(QStringLiteral("password")))
    return failure(QStringLiteral("failure"));
  const bool onItsWayIn = !user->otpApproved || !user->infoUpdated;
  if (!user->approved && !onItsWayIn) return failure(QStringLiteral("not approved"));
  const testing_support::ScriptedReply answer = jsonReply({
      {QStringLiteral("status"), QStringLiteral("success")},
      {QStringLiteral("otp_approved"), yesNo(user->otpApproved)},
      {QStringLiteral("info_updated"), yesNo(user->infoUpdated)},
      {QStringLiteral("data"), QJsonArray{user->row()}},
  });
  // A sign-in that opens a session (nothing left to verify or fill in) is announced once its
  // answer is made and before it leaves, so that what follows it (a few notifications) finds the
  // session open.
  if (!onItsWayIn) demo->openSession(user->id);
  return answer;
}

testing_support::ScriptedReply signUp(DemoBackend* demo, const DemoBackend::Request& request) {
  const QString email = request.field(QStringLiteral("email"));
  const QString password = request.field(QStringLiteral("password"));
  DemoData& data = demo->data();
  // The client has checked the address; an account is one per address, whatever its letter case.
  if (!email.contains(QLatin1Char('@')) || password.isEmpty() || data.userByEmail(email)) return failure();
  DemoUser user;
  qint64 last = 0;
  for (const DemoUser& other : data.users) last = std::max(last, other.id);
  user.id = last + 1;
  user.email = email;
  user.password = password;
  user.position = QStringLiteral("Medical Rep.");
  user.approved = false;
  user.otpApproved = false;
  user.infoUpdated = false;
  data.users.append(user);
  demo->state<SentMail>().codes.append(email);
  return success();
}

testing_support::ScriptedReply personalInfo(DemoBackend* demo, const DemoBackend::Request& request) {
  DemoData& data = demo->data();
  DemoUser* user = accountWithId(data, request.field(QStringLiteral("id")));
  const testing_support::RecordedPart* image = request.part(QStringLiteral("image"));
  const QString phone = request.field(QStringLiteral("phone"));
  if (!user || !image || image->fileName.isEmpty() || image->bytes.isEmpty()) return failure();
  if (phoneTaken(data, phone, user->id)) return failure();
  user->name = request.field(QStringLiteral("username"));
  user->birth = storedDay(request.field(QStringLiteral("birth")));
  user->hiring = storedDay(request.field(QStringLiteral("hiring")));
  user->position = request.field(QStringLiteral("position"));
  user->zone = request.field(QStringLiteral("zone"));
  user->phone = phone;
  user->address = request.field(QStringLiteral("adress"));
  user->image = storedImageName(user->id, image->fileName);
  user->infoUpdated = true;
  // The leader reviews what was given before the account can be used.
  user->approved = false;
  return success();
}
// The own profile's corrections, with a new photo when the upload carries one. The client sends the
// dates as its date picker writes them.
testing_support::ScriptedReply profileEdit(DemoBackend* demo, const DemoBackend::Request& request) {
  DemoData& data = demo->data();
  DemoUser* user = accountWithId(data, request.field(QStringLiteral("id")));
  const QString phone = request.field(QStringLiteral("phone"));
  const QString email = request.field(QStringLiteral("email"));
  if (!user || phoneTaken(data, phone, user->id)) return failure();
  const DemoUser* owner = data.userByEmail(email);
  if (owner && owner->id != user->id) return failure();
  const testing_support::RecordedPart* image = request.part(QStringLiteral("image"));
  if (image && (image->fileName.isEmpty() || image->bytes.isEmpty())) return failure();
  user->name = request.field(QStringLiteral("username"));
  user->birth = storedDay(request.field(QStringLiteral("birth")));
  user->hiring = storedDay(request.field(QStringLiteral("hiring")));
  user->zone = request.field(QStringLiteral("zone"));
  user->address = request.field(QStringLiteral("adress"));
  user->phone = phone;
  user->email = email;
  if (image) user->image = storedImageName(user->id, image->fileName);
  return success();
}

// The users a leader looks after: the firm's, or those of the firm who work in one of `zones`.
QJsonArray managedUsers(const DemoData& data, const QString& company, const QStringList& zones = {}) {
  QJsonArray rows;
  for (const DemoUser& user : data.users) {
    if (user.company != company) continue;
    const bool inZone = std::any_of(zones.cbegin(), zones.cend(), [&](const QString& zone) {
      return splitZones(user.zone).contains(zone);
    });
    if (zones.isEmpty() || inZone) rows.append(user.row());
  }
  return rows;
}

// users management's changes of one account, by its "id".
void manage(DemoBackend& backend, const char* endpoint,
            std::function<bool(DemoData&, DemoUser&, const DemoBackend::Request&)> change) {
  DemoBackend* demo = &backend;
  backend.on(QString::fromLatin1(endpoint), kUsersDatabase,
             [demo, change](const DemoBackend::Request& request) {
               DemoUser* user = accountWithId(demo->data(), request.field(QStringLiteral("id")));
               if (!user || !change(demo->data(), *user, request)) return failure();
               return success();
             });
}

void usersManagement(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  backend.on(QStringLiteral("dashbord/dashbord.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               return success(managedUsers(demo->data(), request.field(QStringLiteral("co"))));
             });
  backend.on(QStringLiteral("dashbord/mini_dashboard.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const QStringList zones = splitZones(request.field(QStringLiteral("zone")));
               if (zones.isEmpty()) return success(QJsonArray());
               return success(managedUsers(demo->data(), request.field(QStringLiteral("co")), zones));
             });
  manage(backend, "dashbord/approve.php", [](DemoData&, DemoUser& user, const DemoBackend::Request&) {
    user.approved = true;
    return true;
  });
  // Also the deletion of the own account: the account stays, deactivated.
  manage(backend, "dashbord/deactive.php", [](DemoData&, DemoUser& user, const DemoBackend::Request&) {
    user.approved = false;
    return true;
  });
  manage(backend, "dashbord/deleteuser.php", [](DemoData& data, DemoUser& user, const DemoBackend::Request&) {
    const qint64 id = user.id;
    data.users.removeIf([id](const DemoUser& other) { return other.id == id; });
    return true;
  });
  manage(backend, "dashbord/upgrade.php", [](DemoData&, DemoUser& user, const DemoBackend::Request& request) {
    static const QStringList positions{QStringLiteral("Medical Rep."), QStringLiteral("Team leader"),
                                       QStringLiteral("Supervisor"),   QStringLiteral("MSL"),
                                       QStringLiteral("MSL Junior"),   QStringLiteral("H.R."),
                                       QStringLiteral("Manager")};
    const QString position = request.field(QStringLiteral("position"));
    bool ok = false;
    const int rule = request.field(QStringLiteral("rule")).toInt(&ok);
    if (!positions.contains(position) || !ok || rule < 0 || rule > 2) return false;
    user.position = position;
    user.rule = rule;
    return true;
  });
}
}  // namespace

void accounts(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  backend.on(QStringLiteral("auth/new_sign_in.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) { return signIn(demo, request); });

  backend.on(QStringLiteral("auth/signup.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) { return signUp(demo, request); });

  backend.on(QStringLiteral("auth/resend_code.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const DemoUser* user = demo->data().userByEmail(request.field(QStringLiteral("email")));
               if (!user) return failure();
               demo->state<SentMail>().codes.append(user->email);
               return success();
             });

  backend.on(QStringLiteral("auth/submit_otp.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               DemoUser* user = accountOf(demo->data(), request.field(QStringLiteral("email")));
               if (!user || request.field(QStringLiteral("otp")) != kEmailCode) return failure();
               user->otpApproved = true;
               return success();
             });

  backend.on(QStringLiteral("auth/returnpassword.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const DemoUser* user = demo->data().userByEmail(request.field(QStringLiteral("email")));
               if (!user) return failure();
               demo->state<SentMail>().passwords.append(user->email);
               return success();
             });

  backend.on(QStringLiteral("auth/update_info.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) { return personalInfo(demo, request); });

  backend.on(QStringLiteral("users/profile.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               bool ok = false;
               const qint64 id = request.field(QStringLiteral("id")).trimmed().toLongLong(&ok);
               const DemoUser* user = ok ? demo->data().userById(id) : nullptr;
               if (!user) return failure();
               return success(QJsonArray{user->row()});
             });

  backend.on(QStringLiteral("users/profileedit.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) { return profileEdit(demo, request); });

  backend.on(QStringLiteral("auth/enter.php"), kUsersDatabase, [demo](const DemoBackend::Request& request) {
    demo->state<SessionStarts>().list.append({request.field(QStringLiteral("date")),
                                              request.field(QStringLiteral("version")),
                                              request.field(QStringLiteral("id"))});
    return success();
  });

  backend.on(QStringLiteral("users/users.php"), kUsersDatabase, [demo](const DemoBackend::Request& request) {
    const QString tenant = request.field(QStringLiteral("co"));
    QJsonArray rows;
    for (const DemoUser& user : demo->data().users)
      if (user.company == tenant) rows.append(user.row());
    return success(rows);
  });

  usersManagement(backend);
}

}  // namespace demo::features
