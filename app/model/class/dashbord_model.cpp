/*
 * Reads one user from a backend row, writes it back as JSON and gives the text forms of three of
 * its fields. The typed readers all go through present, which folds a missing key into null, and
 * they throw for a value of the wrong kind. On the way out valueOr turns an absent field into null
 * again, so toJson keeps every key.
 */
#include "model/class/dashbord_model.h"

#include "model/class/json_text.h"

#include <stdexcept>

namespace {
const QString kNull = QStringLiteral("null");

// A default QJsonValue is null, not undefined, so the readers need a single isNull test for both a
// missing key and a null one.
QJsonValue present(const QJsonObject& json, const char* key) {
  const QJsonValue value = json.value(QLatin1String(key));
  return value.isUndefined() ? QJsonValue() : value;
}

// Also the first step of date and dateTime, so a date sent as a number is refused here as "not a
// text" before any parsing.
std::optional<QString> text(const QJsonObject& json, const char* key) {
  const QJsonValue value = present(json, key);
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}

std::optional<qint64> integer(const QJsonObject& json, const char* key) {
  const QJsonValue value = present(json, key);
  if (value.isNull()) return std::nullopt;
  const std::optional<qint64> number = jsonInteger(value);
  // Null has already returned above, so no number at this point means a value that is there but
  // cannot be taken as an integer.
  if (!number) throw std::invalid_argument(std::string(key) + " is not an integer");
  return number;
}

std::optional<QDate> date(const QJsonObject& json, const char* key) {
  const std::optional<QString> value = text(json, key);
  if (!value) return std::nullopt;
  // A date, or the date of a date and time.
  QDate parsed = QDate::fromString(*value, Qt::ISODate);
  if (!parsed.isValid()) parsed = QDateTime::fromString(*value, Qt::ISODate).date();
  // An empty text ends here too: it is present, so it is not taken as absent, and neither attempt
  // can parse it.
  if (!parsed.isValid()) throw std::invalid_argument(std::string(key) + " is not a date");
  return parsed;
}

std::optional<QDateTime> dateTime(const QJsonObject& json, const char* key) {
  const std::optional<QString> value = text(json, key);
  if (!value) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(*value, Qt::ISODate);
  // The second attempt takes a space between day and time, as in "2024-03-05 08:07:09". The
  // pattern has no zone, so the result is in local time.
  if (!parsed.isValid()) parsed = QDateTime::fromString(*value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Only a time that its written form gives back: a negative year has none.
  if (!parsed.isValid() || !isoRoundTrips(parsed))
    throw std::invalid_argument(std::string(key) + " is not a date and time");
  return parsed;
}

// convert runs only on a held value. It serves the types JSON has no form for, here dates and
// times; texts and integers use the overloads below.
template <class T, class F>
QJsonValue valueOr(const std::optional<T>& value, F&& convert) {
  return value ? QJsonValue(convert(*value)) : QJsonValue();
}
QJsonValue valueOr(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue valueOr(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
}  // namespace

// The first reader that throws abandons the local model, so the caller gets a whole user or none.
DashbordModel DashbordModel::fromJson(const QJsonObject& json) {
  DashbordModel model;
  model.usersId = integer(json, "users_id");
  model.usersName = text(json, "users_name");
  model.usersBirth = date(json, "users_birth");
  model.usersHiring = text(json, "users_hiring");
  model.usersPosition = text(json, "users_position");
  model.usersZone = text(json, "users_zone");
  model.usersAdress = text(json, "users_adress");
  model.usersPhone = text(json, "users_phone");
  model.usersEmail = text(json, "users_email");
  model.usersImage = text(json, "users_image");
  model.usersApproved = integer(json, "users_approved");
  model.usersRule = integer(json, "users_rule");
  model.usersCreation = dateTime(json, "users_creation");
  model.usersEnter = dateTime(json, "users_enter");
  return model;
}

// QJsonObject orders its entries by key, so the order written here does not reach the output. A
// local time of 08:07:09 on 2024-03-05 comes out as "2024-03-05T08:07:09.000".
QJsonObject DashbordModel::toJson() const {
  const auto day = [](const QDate& value) { return value.toString(QStringLiteral("yyyy-MM-dd")); };
  const auto time = [](const QDateTime& value) { return value.toString(Qt::ISODateWithMs); };
  return {
      {QStringLiteral("users_id"), valueOr(usersId)},
      {QStringLiteral("users_name"), valueOr(usersName)},
      {QStringLiteral("users_birth"), valueOr(usersBirth, day)},
      {QStringLiteral("users_hiring"), valueOr(usersHiring)},
      {QStringLiteral("users_position"), valueOr(usersPosition)},
      {QStringLiteral("users_zone"), valueOr(usersZone)},
      {QStringLiteral("users_adress"), valueOr(usersAdress)},
      {QStringLiteral("users_phone"), valueOr(usersPhone)},
      {QStringLiteral("users_email"), valueOr(usersEmail)},
      {QStringLiteral("users_image"), valueOr(usersImage)},
      {QStringLiteral("users_approved"), valueOr(usersApproved)},
      {QStringLiteral("users_rule"), valueOr(usersRule)},
      {QStringLiteral("users_creation"), valueOr(usersCreation, time)},
      {QStringLiteral("users_enter"), valueOr(usersEnter, time)},
  };
}

QString DashbordModel::idText() const { return usersId ? QString::number(*usersId) : kNull; }

// The test is whether a value is held, not whether it is zero: 0 gives "0", and only a missing
// value gives "null".
QString DashbordModel::approvedText() const {
  return usersApproved ? QString::number(*usersApproved) : kNull;
}

// An empty name is a held value and stays empty.
QString DashbordModel::nameText() const { return usersName.value_or(kNull); }
