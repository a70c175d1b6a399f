#include "control/mybindig/my_bindings.h"

#include "app_host.h"

void MyBindings::dependencies(AppHost&) {}
