#include "view/report/database_by_name_view.h"

#include "platform/state/page_context.h"

namespace {
// The zone's own name titles the page when one is given (the controller takes it from "zone").
std::optional<QString> titleFor(const platform::PageContext& context) {
  if (context.arguments.isValid() && !context.arguments.isNull()) return std::nullopt;
  return QStringLiteral("Daily Report");
}
}  // namespace

DatabaseByNameView::DatabaseByNameView(AppHost& host, platform::PageContext& context)
    : NameWidget(host, context, QStringLiteral("/DatabaseDetailsView"), titleFor(context)) {}

QWidget* DatabaseByNameView::build(AppHost& host, platform::PageContext& context) {
  return new DatabaseByNameView(host, context);
}
