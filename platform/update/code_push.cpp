/*
 * Default answers that complete without waiting: up to date, and nothing installed.
 */
#include "platform/update/code_push.h"

namespace platform {

QCoro::Task<QString> CodePushUpdater::checkForUpdate() { co_return QStringLiteral("upToDate"); }

QCoro::Task<> CodePushUpdater::update() { co_return; }

}  // namespace platform
