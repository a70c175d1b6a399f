#pragma once

#include <QVariant>

class AppHost;
class QObject;

// For a page that leaves once something it awaited is done (a form saved): it closes itself by
// identity, never "whatever is on top". `controller` is the page's controller, registered while the
// page was built, and so names the page.

// When the page of `controller` is still open, closes what was opened over it meanwhile (a picker,
// a dialog, another page) and answers true: the page is on top and may close or replace itself.
// False when the page has gone (the user left it): nothing is closed, and the stack is not to be
// moved on its behalf.
bool bringOwnPageOnTop(AppHost& host, const QObject* controller);
// Closes the page of `controller` with `result` (see bringOwnPageOnTop); false, closing nothing,
// when that page has gone.
bool closeOwnPage(AppHost& host, const QObject* controller, const QVariant& result = {});
