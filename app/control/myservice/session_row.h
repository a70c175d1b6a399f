#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A user row of the backend (sign-in, session refresh) as the session keys keep it; Session::saveUser
// writes it. The keys take only a text, a number or null: a row that holds an object, a list or a
// boolean where a key's value belongs is refused whole, so that no such value is stored as JSON
// text and sent on later.
struct SessionRow {
  QString username;  // "users_name", the empty text for null
  QString position;  // "users_position", the empty text for null
  QString zone;      // "users_zone", the empty text for null
  QString email;     // "users_email", the empty text for null
  QString rule;      // the text form of "users_rule" ("null" for null)
  QString company;   // "users_company", the empty text for null

  // Nothing when a value is of another kind. A missing value counts as null.
  static std::optional<SessionRow> read(const QJsonObject& row);
};

// `key` of a user row as a session key takes it: a text as it is, a number as its digits, null or
// absent as `ifNull`; nothing for any other value.
std::optional<QString> sessionValue(const QJsonObject& row, const char* key, const QString& ifNull);
