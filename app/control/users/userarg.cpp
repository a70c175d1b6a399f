/*
 * Holds the address of the photo to show full screen, set before the route opens so that the page
 * finds it there.
 */
#include "control/users/userarg.h"

#include "app_host.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

UserArg::UserArg(AppHost& host, QObject* parent)
    : platform::Controller(parent), imageUrl({}, this), m_host(host) {}

void UserArg::openImage(const QString& url) {
  imageUrl.set(url);
  if (platform::Router* router = m_host.router())
    platform::spawn("opening the photo", router->toNamed(QStringLiteral("/blankforimage")));
}
