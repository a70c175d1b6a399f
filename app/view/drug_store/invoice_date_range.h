#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class AppHost;

// The date range of the invoice screens: the range dialog over the invoice years, 2025-01-01 to
// 2030-01-01 (no day outside them can be chosen). "OK" after a completed range hands its first and
// last day ("yyyy-MM-dd") to `onRange` and closes the dialog; "OK" without one only closes it, and
// "Cancel" or a tap outside leave everything as it was.
QCoro::Task<> pickInvoiceDateRange(QPointer<AppHost> host, std::function<void(QString, QString)> onRange);
