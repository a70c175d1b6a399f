#pragma once

#include <QCoro/QCoroTask>

class AppHost;

// The application's start: the stores and services, then the root. Throws when start-up fails.
QCoro::Task<> appMain(AppHost& host);

// Runs appMain; a failure prints one message and ends the process with status 1.
QCoro::Task<> startApp(AppHost& host);
