/*
 * Finds the icon font's TrueType file in the standard data folders and hands it to Qt's font
 * database.
 */
#include "model/design/app_icons.h"

#include <QFontDatabase>
#include <QStandardPaths>

namespace AppIcons {

void loadFont() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the lookup, so a missing file is not searched for again.
  loaded = true;
  const QString file = QStandardPaths::locate(
      QStandardPaths::GenericDataLocation,
      QStringLiteral("fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
  if (!file.isEmpty()) QFontDatabase::addApplicationFont(file);
}

}  // namespace AppIcons
