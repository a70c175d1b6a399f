/*
 * Reads m_preferences straight from the MyService in the host's registry, or gives null when none
 * is found.
 */
#include "session_access.h"

#include "app_host.h"
#include "control/myservice/my_service.h"

namespace testing_support {

platform::Preferences* SessionAccess::preferences(AppHost& host) {
  MyService* service = host.registry().find<MyService>();
  return service ? service->m_preferences : nullptr;
}

}  // namespace testing_support
