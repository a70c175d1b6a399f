/*
 * Builds the catalogue's two requests as plain data; sending them is left to the controllers.
 */
#include "control/items/items_requests.h"

namespace items_requests {

ApiRequest items() { return ApiRequest{QStringLiteral("items/items.php"), {}, std::nullopt}; }

ApiRequest itemDetails(const QString& id) {
  return ApiRequest{QStringLiteral("items/itemdetails.php"), {{QStringLiteral("id"), id}}, std::nullopt};
}

}  // namespace items_requests
