#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Form validators: a message to show under the field, or nothing when the value is valid.

// No value at all gives "This Is Required"; any value, an empty text included, is valid.
std::optional<QString> requiredFieldValidator(const QVariant& value);
// An empty text or an empty list (or no value) gives "This is required".
std::optional<QString> requiredValueValidator(const QVariant& value);
// An empty text gives "This is required".
std::optional<QString> requiredTextValidator(const QString& text);
// No value gives "This is required"; a multiple choice always passes, its value being a list.
std::optional<QString> requiredSelectionValidator(const QVariant& value);
