#pragma once

#include <QColor>

#include <QPalette>
#include <QString>

class QWidget;

// One of the application's two themes: a palette, and the looks of the application's style for it
// (see AppStyle).
struct ThemeData {
  bool dark = false;
  QPalette palette;
};

class AppTheme {
 public:
  // Built on first use, then the same value for the run.
  static const ThemeData& lightMode();
  static const ThemeData& darkMode();

  // Installs `theme` on the application. With `animateOver`, the old look fades into the new one
  // over 200 ms across that widget.
  static void apply(const ThemeData& theme, QWidget* animateOver = nullptr);
};

// True while the theme of the running application is the dark one; false before any theme is set.
bool isDarkModeInForce();
// The colour of the theme's large titles, by the mode in force: white in the dark theme, black at
// 87 % in the light one.
QColor largeTitleColor();
