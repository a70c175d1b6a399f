#pragma once

#include <QString>

// The program's name and version, as the build gives them: the package information that the
// application is told, the application object's own, and the desktop entry's.
namespace app_identity {

inline const QString kName = QStringLiteral(VELMORA_APP_NAME);
inline const QString kVersion = QStringLiteral(VELMORA_APP_VERSION);
// The desktop entry's file name without ".desktop", and the icon's name.
inline const QString kDesktopId = QStringLiteral(VELMORA_DESKTOP_ID);

}  // namespace app_identity
