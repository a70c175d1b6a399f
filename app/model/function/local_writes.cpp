/*
 * Turns a failed local write into an error dialog: the preference write is awaited first, and only
 * a false result with the host still alive reaches the dialog.
 */
#include "model/function/local_writes.h"

#include "app_host.h"
#include "model/design/dialog_without_btn.h"

void tellNotWritten(AppHost& host, const QString& text) {
  dialogWithoutBtn(host, QStringLiteral("Attention !!"), text, DialogKind::error);
}

QCoro::Task<> saveSetting(QPointer<AppHost> host, QCoro::Task<bool> write) {
  const bool saved = co_await std::move(write);
  if (saved || !host) co_return;
  tellNotWritten(*host, QStringLiteral("The setting could not be saved on this device. Please try again."));
}
