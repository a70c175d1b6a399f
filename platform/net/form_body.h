#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// Form fields in the order they are sent: a sorted map would reorder them, and the backend reads
// "dbName" first.
using FormFields = QList<QPair<QString, QString>>;

// application/x-www-form-urlencoded, UTF-8, with every key and value percent-encoded so that "+",
// "&", "=" and Arabic letters arrive as typed (a PHP backend reads a raw "+" as a space).
QByteArray encodeFormBody(const FormFields& fields);

}  // namespace platform
