/*
 * Shared navigation and overlay actions, all of which go through the host's router and do nothing
 * when there is none, except for the exit question, which is left to alertExit.
 */
#include "model/function/page_actions.h"

#include "app_host.h"
#include "model/function/exitalert.h"

#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

void popToHome(AppHost& host, bool didPop) {
  // With didPop true the page has already closed, so the stack is left alone.
  if (!didPop) goHome(host);
}

void popToExitConfirm(AppHost& host, bool didPop) {
  if (!didPop) alertExit(host);
}

void goHome(AppHost& host) {
  if (auto* router = host.router()) router->offAllNamed(QStringLiteral("/home"));
}

void goToSignIn(AppHost& host) {
  if (auto* router = host.router()) router->offAllNamed(QStringLiteral("/SignIn"));
}

void closeDialogAction(AppHost& host) {
  auto* router = host.router();
  if (!router) return;
  // One call closes one thing: a closed snackbar ends the action here, and the page is left only
  // when there was none to close.
  if (router->snackbars() && router->snackbars()->closeCurrent()) return;
  router->back();
}

void closeAllSnackbarsAction(AppHost& host) {
  if (auto* router = host.router(); router && router->snackbars()) router->snackbars()->closeAll();
}

void closeCurrentSnackbarAction(AppHost& host) {
  if (auto* router = host.router(); router && router->snackbars()) router->snackbars()->closeCurrent();
}
