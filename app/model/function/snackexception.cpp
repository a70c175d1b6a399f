/*
 * Packs a message into a snackbar notice and hands it to the host's feedback. The tone and the
 * success flag both derive from `success`, so they cannot disagree.
 */
#include "model/function/snackexception.h"

#include "app_host.h"

#include "platform/feedback/feedback.h"

void snackException(AppHost& host, const QString& message, bool success, const QString& title) {
  platform::Notice notice;
  notice.kind = platform::Notice::Kind::snackbar;
  notice.tone = success ? QStringLiteral("success") : QStringLiteral("error");
  notice.title = title;
  notice.text = message;
  notice.success = success;
  // The display time comes from the host's configuration, in milliseconds.
  notice.look.insert(QStringLiteral("durationMs"), host.config().snackbarDurationMs);
  notice.look.insert(QStringLiteral("edge"), QStringLiteral("bottom"));
  host.feedback().tell(notice);
}
