/*
 * Checks form values and returns the message to show, or nullopt when the value passes. The
 * validators that take a QVariant share isNone for a missing value, and differ in whether an empty
 * one counts as missing too.
 */
#include "model/design/validators.h"

#include <QStringList>

namespace {
// A QVariant holding an empty or null QString is still valid, so it is not "none" here.
bool isNone(const QVariant& value) { return !value.isValid() || value.typeId() == QMetaType::Nullptr; }
}  // namespace

std::optional<QString> requiredFieldValidator(const QVariant& value) {
  if (isNone(value)) return QStringLiteral("This Is Required");
  return std::nullopt;
}

std::optional<QString> requiredValueValidator(const QVariant& value) {
  if (isNone(value)) return QStringLiteral("This is required");
  // Only texts and the two list types can be empty; a number 0 or a false counts as filled in.
  const bool empty = value.typeId() == QMetaType::QString        ? value.toString().isEmpty()
                     : value.typeId() == QMetaType::QStringList  ? value.toStringList().isEmpty()
                     : value.typeId() == QMetaType::QVariantList ? value.toList().isEmpty()
                                                                 : false;
  if (empty) return QStringLiteral("This is required");
  return std::nullopt;
}

std::optional<QString> requiredTextValidator(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("This is required");
  return std::nullopt;
}

std::optional<QString> requiredSelectionValidator(const QVariant& value) {
  if (isNone(value)) return QStringLiteral("This is required");
  return std::nullopt;
}
