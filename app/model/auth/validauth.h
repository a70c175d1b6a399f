#pragma once

#include <QString>

#include <optional>

// The e-mail and length check of the account forms. In order: an e-mail that is not one ("E-mail not
// valid"), fewer than min characters, more than max, then empty; nothing when valid. Characters are
// counted in UTF-16 code units; a type other than "email" skips the first check.
std::optional<QString> validInput(const QString& value, int min, int max, const QString& type);

// The whole value is one e-mail address (a trailing line break does not pass).
bool isEmailAddress(const QString& value);
