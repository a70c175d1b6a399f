/*
 * Builds the light and dark palettes once each and installs one of them on the application.
 * apply() takes a picture of the old look, then sets the mode property, the style, the palette and
 * the focus ring, and finally fades the picture out over the new look. The mode lives in a
 * property of the application object, which isDarkModeInForce() reads for colours chosen
 * elsewhere.
 */
#include "model/theme/apptheme.h"

#include "model/theme/app_colors.h"
#include "model/theme/app_style.h"

#include "platform/widgets/focus_ring.h"

#include <QApplication>
#include "platform/tasks/step_trace.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace {
const char* kDarkProperty = "velmoraDarkMode";

ThemeData build(bool dark) {
  ThemeData theme;
  theme.dark = dark;
  QPalette p;
  const QColor accent = AppColors::accent();
  // The page and the surfaces on it differ only on the dark theme: a black window with dark grey
  // buttons, tooltips and alternate rows. On the light theme both are white.
  const QColor page = dark ? QColor(Qt::black) : QColor(Qt::white);
  const QColor canvas = dark ? AppColors::darkSurface() : QColor(Qt::white);
  const QColor onSurface = dark ? QColor(Qt::white) : QColor(Qt::black);
  p.setColor(QPalette::Window, page);
  p.setColor(QPalette::WindowText, onSurface);
  p.setColor(QPalette::Base, dark ? QColor::fromRgba(AppColors::kFieldFillDark)
                                  : QColor::fromRgba(AppColors::kFieldFillLight));
  p.setColor(QPalette::AlternateBase, canvas);
  p.setColor(QPalette::Text, onSurface);
  p.setColor(QPalette::PlaceholderText, QColor::fromRgba(AppColors::kGrey));
  p.setColor(QPalette::Button, canvas);
  p.setColor(QPalette::ButtonText, onSurface);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::ToolTipBase, canvas);
  p.setColor(QPalette::ToolTipText, onSurface);
  p.setColor(QPalette::Link, accent);
  p.setColor(QPalette::BrightText, dark ? QColor::fromRgba(0xFFCF6679) : QColor::fromRgba(0xFFB00020));
  // AppStyle takes this role for the outline of disabled fields and check boxes.
  p.setColor(QPalette::Mid, QColor::fromRgba(AppColors::kGrey));
  theme.palette = p;
  return theme;
}
}  // namespace

const ThemeData& AppTheme::lightMode() {
  static const ThemeData theme = build(false);
  return theme;
}

const ThemeData& AppTheme::darkMode() {
  static const ThemeData theme = build(true);
  return theme;
}

void AppTheme::apply(const ThemeData& theme, QWidget* animateOver) {
  const platform::StepTrace step("apply the theme");
  QLabel* snapshot = nullptr;
  // The picture has to be taken before anything below changes the look. A hidden widget has
  // nothing to fade from, so the theme is then switched at once.
  if (animateOver && animateOver->isVisible()) {
    snapshot = new QLabel(animateOver);
    snapshot->setObjectName(QStringLiteral("themeFade"));  // gone once the new colours show alone
    snapshot->setPixmap(animateOver->grab());
    snapshot->setGeometry(animateOver->rect());
    // Lets clicks reach the widgets underneath while the picture still covers them.
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->show();
    snapshot->raise();
  }
  // Set before the style, so that code run while the widgets are polished again already reads the
  // new mode.
  qApp->setProperty(kDarkProperty, theme.dark);
  // A new style polishes every widget again with the looks of the theme, as a new style sheet did.
  QApplication::setStyle(new AppStyle(AppStyle::lookFor(theme.dark)));
  // Qt can put the palette back to its initial colours when the application's style changes, so
  // the palette is set after the style.
  QApplication::setPalette(theme.palette);
  // The focused control's outline: the accent shows on the dark surfaces, a deep shade of it on white.
  platform::FocusRing::install(theme.dark ? AppColors::accent() : AppColors::accent().darker(250));
  if (snapshot) {
    // The effect and the animation belong to the picture, so they go with it when the fade ends,
    // or earlier if the widget below it is destroyed.
    auto* effect = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", snapshot);
    fade->setDuration(200);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  }
}

// Also false when there is no application object; a property never set reads as false.
bool isDarkModeInForce() { return qApp && qApp->property(kDarkProperty).toBool(); }

QColor largeTitleColor() { return isDarkModeInForce() ? QColor(Qt::white) : QColor(0, 0, 0, 0xDD); }
