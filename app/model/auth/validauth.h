#pragma once

#include <QString>

#include <optional>

// The e-mail and length check of the account forms. In order: an e-mail that is not one ("E-mail not
// valid"), fewer than min characters, more than max, then empty; nothing when valid. Characters are
// counted in UTF-16 code units; a type other than "email" skips the first check.
std::optional<QString> validInput(const QString& value, int min, int max, const QString& type);

// The whole value is one e-mail address (a trailing line break does not pass).
bool isEmailAddress(const QString& value);

// The password of the sign-in and sign-up forms: fewer than 6 characters or more than 15 are
// refused.
std::optional<QString> passwordValidator(const QString& value);

// A full name in Arabic letters: an empty text is "This is required"; a text made of anything but
// the Arabic block (U+0600 to U+06FF) and white space is "Please enter a valid Arabic name"; fewer
// than 8 characters (spaces included) is "Please enter triple name". White space is the whole
// Unicode set (the no-break spaces included), so the parts may be separated by any of them.
std::optional<QString> tripleNameValidator(const QString& value);

// A phone number of exactly 11 characters, whatever they are.
std::optional<QString> phoneValidator(const QString& value);
