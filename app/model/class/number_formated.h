#pragma once

#include <QString>

#include <memory>
#include <optional>

// Decides, for each edit of a field, the text the field keeps: the new text (possibly changed), or
// nothing to refuse the edit and keep the old one. A change must keep the text's length before the
// caret, or say how many characters it removed before it.
class TextFormatter {
 public:
  virtual ~TextFormatter() = default;
  virtual std::optional<QString> format(const QString& oldText, const QString& newText) const = 0;
};

// The default of every text field: the character "&" never gets in, typed or pasted.
class AmpersandFilter : public TextFormatter {
 public:
  std::optional<QString> format(const QString& oldText, const QString& newText) const override;
};

// Number fields: Arabic-Indic digits (U+0660 to U+0669) become the Western digits of the same value;
// a text that is then anything but the digits 0 to 9 (or empty) is refused.
class ArabicToWesternNumberFormatter : public TextFormatter {
 public:
  std::optional<QString> format(const QString& oldText, const QString& newText) const override;
};

using Formatters = QList<std::shared_ptr<const TextFormatter>>;
