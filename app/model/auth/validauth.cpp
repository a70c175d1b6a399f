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
