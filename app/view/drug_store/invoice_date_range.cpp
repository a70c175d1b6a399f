/*
 * Opens the shared range dialog with fixed bounds and no preselected days, and passes a completed
 * range to the caller's callback.
 */
#include "view/drug_store/invoice_date_range.h"

#include "app_host.h"
#include "model/design/daterangepick.h"

#include "platform/state/router.h"

QCoro::Task<> pickInvoiceDateRange(QPointer<AppHost> host, std::function<void(QString, QString)> onRange) {
  if (!host) co_return;
  // Held weakly, since the dialog may stay open for long and the router can be destroyed
  // meanwhile.
  const QPointer<platform::Router> router(host->router());
  auto confirm = [onRange = std::move(onRange)](QString first, QString last) {
    if (onRange && !first.isEmpty() && !last.isEmpty()) onRange(first, last);
  };
  auto close = [router] {
    if (router) router->back();
  };
  platform::CalendarBounds bounds;
  bounds.first = QDate(2025, 1, 1);
  bounds.last = QDate(2030, 1, 1);
  co_await datePickRangeDesign(*host, std::nullopt, std::nullopt, confirm, close, bounds);
}
