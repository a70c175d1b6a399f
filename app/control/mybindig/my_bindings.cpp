/*
 * Registers a factory that builds Crud on the given host.
 */
#include "control/mybindig/my_bindings.h"

#include "app_host.h"
#include "control/crud/crud.h"

void MyBindings::dependencies(AppHost& host) {
  host.registry().put<Crud>([&host] { return new Crud(host); });
}
