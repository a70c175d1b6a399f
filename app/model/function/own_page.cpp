/*
 * Finds a page through the registration scope of its controller, so that a late completion closes
 * that page and not whichever one is on top.
 */
#include "model/function/own_page.h"

#include "app_host.h"

#include "platform/state/registration_scope.h"
#include "platform/state/router.h"

bool bringOwnPageOnTop(AppHost& host, const QObject* controller) {
  platform::Router* router = host.router();
  return router && router->closeOver(platform::registrationScope(controller));
}

bool closeOwnPage(AppHost& host, const QObject* controller, const QVariant& result) {
  if (!bringOwnPageOnTop(host, controller)) return false;
  // A true answer above implies a non-null router.
  host.router()->back(result);
  return true;
}
