/*
 * Keeps the fixed colours as compile-time QRgb constants with the alpha in the top byte, and wraps
 * three of them as QColor values; the others are converted with QColor::fromRgba where they are
 * used.
 */
#pragma once

#include <QColor>

// The fixed colours of the system (ARGB).
namespace AppColors {
inline constexpr QRgb kAccent = 0xFFF1CCB3;
inline constexpr QRgb kDestructiveRed = 0xFFF81100;
inline constexpr QRgb kErrorBorder = 0xFFEC0505;
inline constexpr QRgb kDarkSurface = 0xFF303030;
inline constexpr QRgb kGrey = 0xFF9E9E9E;
inline constexpr QRgb kFieldFillLight = 0xFFFAFAFA;
inline constexpr QRgb kFieldFillDark = 0xFF424242;

inline QColor accent() { return QColor::fromRgba(kAccent); }
inline QColor destructiveRed() { return QColor::fromRgba(kDestructiveRed); }
inline QColor darkSurface() { return QColor::fromRgba(kDarkSurface); }
}  // namespace AppColors
