#pragma once

#include <QString>

#include <optional>

// The whole number a form's text reads as: digits only, a sign allowed. "1.5", "1e1", " 2" and ""
// read as none, so that a score or an evaluation is never taken from a fraction or an exponent.
std::optional<qint64> wholeNumber(const QString& text);
