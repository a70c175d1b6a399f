#include "model/auth/validauth.h"

#include <QRegularExpression>

bool isEmailAddress(const QString& value) {
  // Local part: dot-separated runs without brackets, backslash, dot, comma, semicolon, colon, white
  // space, "@" or '"', or a quoted text. Domain: a bracketed IPv4 address, or ASCII labels ending in
  // a label of at least two letters. \A and \z anchor the whole text ($ would let a final "\n" pass).
  static const QRegularExpression pattern(
      QStringLiteral(
          R"(\A(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*|".+")@)"
          R"((?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\]|(?:[a-zA-Z0-9-]+\.)+[a-zA-Z]{2,})\z)"),
      QRegularExpression::UseUnicodePropertiesOption);
  return pattern.match(value).hasMatch();
}

std::optional<QString> validInput(const QString& value, int min, int max, const QString& type) {
  if (type == QLatin1String("email") && !isEmailAddress(value)) return QStringLiteral("E-mail not valid");
  if (value.size() < min) return QStringLiteral("The value can't be less than %1").arg(min);
  if (value.size() > max) return QStringLiteral("The value can't be more than %1").arg(max);
  if (value.isEmpty()) return QStringLiteral("This is required");
  return std::nullopt;
}

std::optional<QString> passwordValidator(const QString& value) {
  if (value.size() < 6) return QStringLiteral("The value can't be less than 6");
  if (value.size() > 15) return QStringLiteral("The value can't be more than 15");
  return std::nullopt;
}

std::optional<QString> tripleNameValidator(const QString& value) {
  if (value.isEmpty()) return QStringLiteral("This is required");
  // White space spelled out as one class rather than left to \s, whose meaning in this engine
  // depends on an option: tab to carriage return, the space, the no-break spaces, the Ogham mark,
  // the typographic spaces, the line and paragraph separators, the ideographic space and the
  // zero-width no-break space. \A and \z hold the whole text.
  static const QRegularExpression arabic(QStringLiteral(
      "\\A[\\x{0600}-\\x{06FF}\\x{0009}-\\x{000D}\\x{0020}\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}"
      "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]+\\z"));
  if (!arabic.match(value).hasMatch()) return QStringLiteral("Please enter a valid Arabic name");
  if (value.size() < 8) return QStringLiteral("Please enter triple name");
  return std::nullopt;
}

std::optional<QString> phoneValidator(const QString& value) {
  if (value.size() < 11) return QStringLiteral("The value can't be less than 11");
  if (value.size() > 11) return QStringLiteral("The value can't be more than 11");
  return std::nullopt;
}
