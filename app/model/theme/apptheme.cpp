#include "model/theme/apptheme.h"

#include "model/theme/app_colors.h"
#include "model/theme/shared_palette_style.h"

#include "platform/widgets/focus_ring.h"

#include <QApplication>
#include "platform/tasks/step_trace.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace {
const char* kDarkProperty = "velmoraDarkMode";

QString hex(QRgb rgba) { return QColor::fromRgba(rgba).name(QColor::HexRgb); }

QString styleSheetFor(bool dark) {
  const QString fill = hex(dark ? AppColors::kFieldFillDark : AppColors::kFieldFillLight);
  const QString surface = dark ? hex(AppColors::kDarkSurface) : QStringLiteral("#ffffff");
  const QString text = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
  const QString accent = hex(AppColors::kAccent);
  const QString padding = dark ? QStringLiteral("5px 20px") : QStringLiteral("5px 12px");
  QString css;
  // Input fields: filled, outlined with a radius of 10; focused 3 wide; a failed validator red.
  css += QStringLiteral(
             "QLineEdit, QTextEdit, QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
             " border-radius: 10px; padding: %4; selection-background-color: %3; selection-color: #000000; }"
             "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 3px solid %3; }"
             "QLineEdit[validationError=\"true\"], QTextEdit[validationError=\"true\"],"
             " QPlainTextEdit[validationError=\"true\"] { border: 1px solid %5; }"
             "QLineEdit:disabled, QTextEdit:disabled { border: 1px solid palette(mid); }")
             .arg(fill, text, accent, padding, hex(AppColors::kErrorBorder));
  // Cards. Picked by their class: a selector on a property is looked up on every widget of the
  // program as it is polished (each label of each card of a list).
  css += QStringLiteral("Card { background: %1; border-radius: 4px; }").arg(surface);
  // Check boxes drawn whole by the sheet: a style sheet that fills the checked box leaves the
  // style's own tick out, so the tick is a picture of its own.
  css += QStringLiteral(
             "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px; background: %1;"
             " border: 1px solid %2; }"
             "QCheckBox::indicator:checked { background: %3; border: 1px solid #000000;"
             " image: url(:/assets/img/check.svg); }"
             "QCheckBox::indicator:disabled { border: 1px solid palette(mid); }"
             "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }")
             .arg(fill, dark ? QStringLiteral("#bdbdbd") : QStringLiteral("#616161"), accent);
  // The style's scroll bars are light whatever the palette: on the dark pages a dark track with a
  // grey handle, without arrow buttons.
  if (dark) {
    css += QStringLiteral(
        "QScrollBar:vertical { background: #1e1e1e; width: 12px; margin: 0; border: none; }"
        "QScrollBar:horizontal { background: #1e1e1e; height: 12px; margin: 0; border: none; }"
        "QScrollBar::handle { background: #6b6b6b; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: #8c8c8c; }"
        "QScrollBar::handle:vertical { min-height: 28px; }"
        "QScrollBar::handle:horizontal { min-width: 28px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
  }
  return css;
}

ThemeData build(bool dark) {
  ThemeData theme;
  theme.dark = dark;
  QPalette p;
  const QColor accent = AppColors::accent();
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
  p.setColor(QPalette::Mid, QColor::fromRgba(AppColors::kGrey));
  theme.palette = p;
  theme.styleSheet = styleSheetFor(dark);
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
  if (animateOver && animateOver->isVisible()) {
    snapshot = new QLabel(animateOver);
    snapshot->setObjectName(QStringLiteral("themeFade"));  // gone once the new colours show alone
    snapshot->setPixmap(animateOver->grab());
    snapshot->setGeometry(animateOver->rect());
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->show();
    snapshot->raise();
  }
  static bool fusion = false;  // once: a style sheet in force hides the style's own name
  if (!fusion) {
    QApplication::setStyle(new SharedPaletteStyle);
    fusion = true;
  }
  qApp->setProperty(kDarkProperty, theme.dark);
  QApplication::setPalette(theme.palette);
  qApp->setStyleSheet(theme.styleSheet);
  // The focused control's outline: the accent shows on the dark surfaces, a deep shade of it on white.
  platform::FocusRing::install(theme.dark ? AppColors::accent() : AppColors::accent().darker(250));
  if (snapshot) {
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

bool isDarkModeInForce() { return qApp && qApp->property(kDarkProperty).toBool(); }

QColor largeTitleColor() { return isDarkModeInForce() ? QColor(Qt::white) : QColor(0, 0, 0, 0xDD); }
