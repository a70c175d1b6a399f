/*
 * Logs a spawned task's escaped failure as a warning, with the exception's text when there is one.
 */
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTasks, "velmora.tasks")

namespace platform::detail {

void logEscaped(const char* what, const std::exception* error) {
  if (error)
    qCWarning(lcTasks).noquote() << what << "failed:" << error->what();
  else
    qCWarning(lcTasks).noquote() << what << "failed with something that is not an exception";
}

}  // namespace platform::detail
