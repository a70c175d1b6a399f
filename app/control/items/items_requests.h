#pragma once

#include "control/crud/api_request.h"

// The product catalogue's calls of the backend, to the tenant's database.
namespace items_requests {

// items/items.php: the whole catalogue, no fields after "dbName".
ApiRequest items();
// items/itemdetails.php: one product, "id" after "dbName".
ApiRequest itemDetails(const QString& id);

}  // namespace items_requests
