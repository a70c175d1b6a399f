#pragma once

class AppHost;

// The shared ways of leaving a page or closing an overlay.

// Back handler of a page that refuses the back gesture: when the page was not closed, the whole
// stack is replaced by "/home".
void popToHome(AppHost& host, bool didPop);
// The same for the home, sign-in and sign-up pages: asks the exit question instead.
void popToExitConfirm(AppHost& host, bool didPop);
// Replaces the whole stack with "/home".
void goHome(AppHost& host);
// Replaces the whole stack with "/SignIn".
void goToSignIn(AppHost& host);

// The router's back: closes the snackbar on screen when there is one (and leaves the page),
// otherwise the dialog or page on top, without a result.
void closeDialogAction(AppHost& host);
// Dismisses every snackbar shown or waiting.
void closeAllSnackbarsAction(AppHost& host);
// Closes the snackbar on screen, if one is.
void closeCurrentSnackbarAction(AppHost& host);
