/*
 * Turns the time server's offset into a formatted local time; timeNowForAction awaits timeNow and
 * shows the dialog before passing the same exception on.
 */
#include "model/function/timezone.h"

#include "app_host.h"
#include "model/class/app_exception.h"
#include "model/function/noinernet.h"

#include "platform/net/clock.h"
#include "platform/net/ntp_client.h"

#include <QPointer>

QCoro::Task<QString> timeNow(AppHost& hostRef) {
  const QPointer<AppHost> host(&hostRef);
  qint64 offset = 0;
  QString failure;
  try {
    offset = co_await host->ntp().queryOffset(host->config().timeServer, host->config().timePort,
                                              host->config().timeQueryTimeoutMs);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  // Tested with isNull, not isEmpty: an exception with an empty message still gives a non-null
  // string and so still fails.
  if (!failure.isNull()) throw AppException(failure);
  // A pattern formats with ASCII digits whatever the locale.
  co_return AppHost::alive(host).clock().now().addMSecs(offset).toString(
      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QCoro::Task<QString> timeNowForAction(AppHost& hostRef) {
  QPointer<AppHost> host(&hostRef);
  QString time;
  std::optional<AppException> failure;
  try {
    time = co_await timeNow(*host);
  } catch (const AppException& error) {
    failure = error;
  }
  if (!failure) co_return time;
  // The host may be destroyed during the wait; the dialog is then skipped, but the error is thrown
  // all the same.
  if (host) noInernet(*host);
  throw *failure;
}
