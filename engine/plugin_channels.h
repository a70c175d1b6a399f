#pragma once

#include <QString>

// The names of the native plugins' channels: the contract between the runner, which answers on
// them, and the application logic, which calls them. The methods of each are listed with its plugin
// under runner/plugins/.
namespace engine::plugin_channels {

inline const QString kConnectivity = QStringLiteral("velmora/connectivity");
inline const QString kDeviceInfo = QStringLiteral("velmora/device_info");
inline const QString kFilePicker = QStringLiteral("velmora/file_picker");
inline const QString kPushCore = QStringLiteral("velmora/push_core");
inline const QString kPushMessaging = QStringLiteral("velmora/push_messaging");
inline const QString kLocalNotifications = QStringLiteral("velmora/local_notifications");
inline const QString kTimezone = QStringLiteral("velmora/timezone");
inline const QString kOpenFile = QStringLiteral("velmora/open_file");
inline const QString kPackageInfo = QStringLiteral("velmora/package_info");
inline const QString kPathProvider = QStringLiteral("velmora/path_provider");
inline const QString kAnimation = QStringLiteral("velmora/animation");
inline const QString kShare = QStringLiteral("velmora/share");
inline const QString kPreferences = QStringLiteral("velmora/preferences");
inline const QString kSqlite = QStringLiteral("velmora/sqlite");
inline const QString kUrlLauncher = QStringLiteral("velmora/url_launcher");
inline const QString kCodePush = QStringLiteral("velmora/code_push");
// Restarting the application: the desktop registers no plugin for it.
inline const QString kRestart = QStringLiteral("velmora/restart");

}  // namespace engine::plugin_channels
