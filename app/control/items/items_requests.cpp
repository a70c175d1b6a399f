#include "control/items/items_requests.h"

namespace items_requests {

ApiRequest items() { return ApiRequest{QStringLiteral("items/items.php"), {}, std::nullopt}; }

}  // namespace items_requests
