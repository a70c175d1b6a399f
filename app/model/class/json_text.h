#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// The text form of a decoded value as the backend's rows are read: "null" for null or absent,
// digits without a fraction for integral numbers, "true"/"false", the text itself for texts.
QString textForm(const QJsonValue& value);
QString textForm(const QVariant& value);

// A JSON number that is an integer in range, or nothing (a fraction, or a number too large).
std::optional<qint64> jsonInteger(const QJsonValue& value);

// Whether `moment` comes back as the same moment from its ISO 8601 text with milliseconds, the form
// the records write their times back in: a year before 1 or after 9999 has no such text, so a
// reader that took one would write back nothing.
bool isoRoundTrips(const QDateTime& moment);
