#pragma once

#include <QString>

// Every key of the preferences store. Readers apply the default noted here when a key is absent.
namespace SessionKeys {
inline const QString logedIn = QStringLiteral("logedIn");    // bool: a sign-in completed (false)
inline const QString id = QStringLiteral("id");              // text: the user's id ("null" when sent)
inline const QString username = QStringLiteral("username");  // text
inline const QString position = QStringLiteral("position");  // text: job title
inline const QString zone = QStringLiteral("zone");          // text
inline const QString email = QStringLiteral("email");        // text
inline const QString rule = QStringLiteral("rule");  // text: "0" field, "1" zone leader, "2" company-wide
inline const QString company = QStringLiteral("company");        // text: the tenant ("null" when sent)
inline const QString timeEnter = QStringLiteral("timeEnter");    // text: lower bound of pulled notifications
inline const QString topicList = QStringLiteral("topicList");    // list of texts (no topics)
inline const QString isDarkMode = QStringLiteral("isDarkMode");  // bool (false)
inline const QString day = QStringLiteral("day");                // int: late-entry day offset (1)
inline const QString hours = QStringLiteral("hours");            // int: late-entry hour (12)
inline const QString color = QStringLiteral("color");            // int: late-entry ARGB (red)
inline const QString previousZone = QStringLiteral("previousZone");  // text: zone of the MSL doctor cache

inline constexpr qint64 kDefaultDay = 1;
inline constexpr qint64 kDefaultHours = 12;
inline constexpr qint64 kDefaultColor = 0xFFF44336;  // red
}  // namespace SessionKeys
