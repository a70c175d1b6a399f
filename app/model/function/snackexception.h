#pragma once

#include <QString>

class AppHost;

// The snackbar through which actions report their success or failure: the title ("Failed" by
// default) above the message, an error or check-circle icon, an "OK" button that closes it; at the
// bottom of the window for 60 seconds, one at a time in the order raised. Returns at once.
void snackException(AppHost& host, const QString& message, bool success = false,
                    const QString& title = QStringLiteral("Failed"));
