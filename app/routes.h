#pragma once

namespace platform {
class RouteTable;
}
class AppHost;

// The application's named pages, in their order of registration.
void registerRoutes(AppHost& host, platform::RouteTable& routes);
