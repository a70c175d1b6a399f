#include "features/accounts.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QTimer>

namespace demo::features {

void accounts(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  backend.on(QStringLiteral("auth/new_sign_in.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const DemoUser* user = demo->data().userByEmail(request.field(QStringLiteral("email")));
               if (!user || user->password != request.field(QStringLiteral("password")))
                 return failure(QStringLiteral("failure"));
               if (!user->approved) return failure(QStringLiteral("not approved"));
               // A sign-in that opens a session (nothing left to verify or fill in) is announced just after
               // its answer has gone, so that what follows it (a few notifications) finds the session open.
               if (user->otpApproved && user->infoUpdated) {
                 const qint64 id = user->id;
                 QTimer::singleShot(0, demo, [demo, id] { emit demo->sessionOpened(id); });
               }
               return jsonReply({
                   {QStringLiteral("status"), QStringLiteral("success")},
                   {QStringLiteral("otp_approved"), yesNo(user->otpApproved)},
                   {QStringLiteral("info_updated"), yesNo(user->infoUpdated)},
                   {QStringLiteral("data"), QJsonArray{user->row()}},
               });
             });

  backend.on(QStringLiteral("users/profile.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               bool ok = false;
               const qint64 id = request.field(QStringLiteral("id")).trimmed().toLongLong(&ok);
               const DemoUser* user = ok ? demo->data().userById(id) : nullptr;
               if (!user) return failure();
               return success(QJsonArray{user->row()});
             });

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
      if (user.company == tenant) rows.append(user.listRow());
    return success(rows);
  });
}

}  // namespace demo::features
