#pragma once

#include <QCoro/QCoroTask>

class AppHost;

// The application's start: the stores and services, then the root. Throws when start-up fails.
QCoro::Task<> appMain(AppHost& host);

// Runs appMain; a failure prints one message, shows it in a dialog too, and ends the process with
// status 1 once the dialog is closed.
QCoro::Task<> startApp(AppHost& host);
