#pragma once

#include <QChar>
#include <QFont>
#include <QString>

// Glyphs of the Material Icons font (Debian's fonts-material-design-icons-iconfont).
namespace AppIcons {
inline constexpr char16_t kInfo = 0xE88E;
inline constexpr char16_t kCheckCircle = 0xE86C;
inline constexpr char16_t kError = 0xE000;
inline constexpr char16_t kWarning = 0xE002;
inline constexpr char16_t kHelp = 0xE887;
inline constexpr char16_t kCheck = 0xE5CA;
inline constexpr char16_t kClose = 0xE5CD;

inline QString glyph(char16_t codePoint) { return QString(QChar(codePoint)); }

inline QFont font(int pixelSize) {
  QFont f(QStringLiteral("Material Icons"));
  f.setPixelSize(pixelSize);
  return f;
}
}  // namespace AppIcons
