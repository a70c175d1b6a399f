#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A record's JSON form with its keys in the record's own order (QJsonObject would sort them).
using OrderedFields = QList<QPair<QString, QJsonValue>>;

inline QJsonValue jsonTextOrNull(const std::optional<QString>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QJsonObject toJsonObject(const OrderedFields& fields) {
  QJsonObject object;
  for (const auto& [key, value] : fields) object.insert(key, value);
  return object;
}
