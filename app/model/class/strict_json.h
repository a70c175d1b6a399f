#pragma once

#include <QJsonObject>
#include <QString>

// Strict readers of a backend row's key: they throw std::invalid_argument naming the key when it is
// missing or null, or holds another type (an id sent as numeric text, a text sent as a number).
QString requiredJsonText(const QJsonObject& row, const char* key);
qint64 requiredJsonInteger(const QJsonObject& row, const char* key);
