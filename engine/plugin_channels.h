#pragma once

#include <QString>

// The names of the native plugins' channels: the contract between the runner, which answers on
// them, and the application logic, which calls them.
namespace engine::plugin_channels {

inline const QString kPreferences = QStringLiteral("velmora/preferences");
inline const QString kPathProvider = QStringLiteral("velmora/path_provider");
inline const QString kLocalNotifications = QStringLiteral("velmora/local_notifications");
inline const QString kPushMessaging = QStringLiteral("velmora/push_messaging");
inline const QString kTimezone = QStringLiteral("velmora/timezone");
inline const QString kShare = QStringLiteral("velmora/share");
inline const QString kCodePush = QStringLiteral("velmora/code_push");
inline const QString kRestart = QStringLiteral("velmora/restart");

}  // namespace engine::plugin_channels
