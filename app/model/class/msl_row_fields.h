#pragma once

#include <QJsonObject>
#include <QString>

// The strict readers of the MSL records' rows: a key that is missing or null, or a value of another
// type (a number sent as text, a fraction for an integer), throws std::invalid_argument, so that a
// list fetch taking the record's reader fails as a whole.
namespace msl_rows {
qint64 integer(const QJsonObject& row, const char* key);
QString text(const QJsonObject& row, const char* key);
}  // namespace msl_rows
