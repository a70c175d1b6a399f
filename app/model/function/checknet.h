#pragma once

#include <QCoro/QCoroTask>

class AppHost;

// One probe of the backend: true when it answered (any HTTP status) within the probe's limit.
// Never fails.
QCoro::Task<bool> checkNet(AppHost& host);
