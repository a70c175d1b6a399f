#include "routes.h"

#include "app_host.h"

#include "platform/state/route_table.h"

void registerRoutes(AppHost&, platform::RouteTable&) {
  // Each screen registers its route here as it lands.
}
