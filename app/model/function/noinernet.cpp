/*
 * Shows a fixed error dialog that asks the user to connect and try again.
 */
#include "model/function/noinernet.h"

#include "model/design/dialog_without_btn.h"

void noInernet(AppHost& host) {
  dialogWithoutBtn(host, QStringLiteral("No Internet"),
                   QStringLiteral("Please connect to the internet and try again"), DialogKind::error);
}
