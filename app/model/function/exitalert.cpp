/*
 * Puts the exit question in a two-button dialog whose callbacks hold the host through a QPointer,
 * so an answer given after the host is gone does nothing.
 */
#include "model/function/exitalert.h"

#include "app_host.h"
#include "model/design/dialog_with_btn.h"
#include "model/function/page_actions.h"

#include <QPointer>

bool alertExit(AppHost& host) {
  QPointer<AppHost> guard(&host);
  dialogWithBtn(
      host, DialogKind::question, QStringLiteral("Are you sure exit from Velmora !!"), QStringLiteral("Yes"),
      [guard] {
        if (guard) guard->exitProcess(0);
      },
      QStringLiteral("No"),
      [guard] {
        if (guard) closeCurrentSnackbarAction(*guard);
      });
  return true;
}
