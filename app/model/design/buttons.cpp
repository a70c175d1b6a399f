/*
 * Builds the application's push buttons from three private helpers: a flat pill, a round icon
 * button with a shadow, and a raised button inside a margin widget. The public functions choose
 * colours, text styles and object names, and some add a visibility rule or navigation. Widgets are
 * created without a parent, so they belong to the caller until a layout or parent takes them.
 * Actions are moved into click handlers that live as long as their button.
 */
#include "model/design/buttons.h"

#include "app_host.h"
#include "control/myservice/session.h"
#include "model/design/app_icons.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/drop_shadow.h"
#include "platform/widgets/focus_ring.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
// The radius of 17 fits the fixed height of 35, as two corners take 34. Qt's style sheets drop the
// rounding when two radii exceed the side, so a lower height needs a smaller radius.
QPushButton* flatButton(std::function<void()> onPressed, const QString& text, const QColor& color,
                        const TextStyle& style, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  style.applyTo(button);
  button->setFixedHeight(35);
  button->setCursor(Qt::PointingHandCursor);
  // The focus ring has its own radius, so this number must change together with the style sheet's.
  platform::FocusRing::setCornerRadius(button, 17);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 17px;"
                     " padding: 0 18px; }")
          .arg(color.name(QColor::HexArgb), style.color.name(QColor::HexArgb)));
  QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
    // Calling an empty std::function throws std::bad_function_call, so a button without an action
    // ignores the click.
    if (onPressed) onPressed();
  });
  return button;
}

// Makes the look only; the callers connect the click. The glyph is set as ordinary text, so it
// needs the icon font to show as an icon.
QPushButton* roundButton(char16_t glyph, int iconSize, const QString& tooltip, int radius,
                         const QString& objectName) {
  auto* button = new QPushButton(AppIcons::glyph(glyph));
  button->setObjectName(objectName);
  button->setFont(AppIcons::font(iconSize));
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  // At least 56, or the icon with 13 on each side: size 30 gives 56 and size 40 gives 66. The
  // radius is capped at half of this, so a requested 30 becomes 28 on an edge of 56 and the button
  // is a full circle.
  const int edge = qMax(56, iconSize + 26);
  button->setFixedSize(edge, edge);
  platform::FocusRing::setCornerRadius(button, qMin(radius, edge / 2));
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: %2px; }")
          .arg(AppColors::accent().name(QColor::HexArgb))
          .arg(qMin(radius, edge / 2)));
  platform::attachDropShadow(button, {.blurRadius = 10,
                                      .offset = {0, 3},
                                      .color = QColor(0, 0, 0, 80),
                                      .cornerRadius = qreal(qMin(radius, edge / 2))});
  return button;
}

// Returns the outer widget, not the button, so a caller that needs the button must look it up by
// its object name. The margin of 8 equals the shadow's blur of 6 plus its downward offset of 2.
QWidget* raised(std::function<void()> onPressed, const QString& text, const QColor& color,
                const TextStyle& style, const QString& objectName) {
  auto* outer = new QWidget;
  auto* layout = new QHBoxLayout(outer);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  style.applyTo(button);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                     " padding: 10px; }")
          .arg(color.name(QColor::HexArgb), style.color.name(QColor::HexArgb)));
  platform::FocusRing::setCornerRadius(button, 18);
  platform::attachDropShadow(
      button, {.blurRadius = 6, .offset = {0, 2}, .color = QColor(0, 0, 0, 70), .cornerRadius = 18});
  QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] {
    if (onPressed) onPressed();
  });
  layout->addWidget(button);
  return outer;
}
}  // namespace

QPushButton* CustomActionButton(std::function<void()> onPressed, const QString& text, const QColor& color) {
  return flatButton(std::move(onPressed), text, color, fontStyle14Button(),
                    QStringLiteral("customActionButton"));
}

QPushButton* ActionButton(AppHost& host, std::function<void()> onPressed, const QString& text,
                          const QColor& color) {
  QPushButton* button =
      flatButton(std::move(onPressed), text, color, fontStyleDefault(), QStringLiteral("actionButton"));
  // Decided once, from the session at creation; the button does not follow a later change of user.
  // An explicit hide also persists when the parent is shown.
  button->setVisible(Session(host).isCompanyWideOrMsl());
  return button;
}

QPushButton* FloatingButtonDesign(AppHost& host) {
  QPushButton* button = roundButton(AppIcons::kAdd, 30, QStringLiteral("Add new File"), 28,
                                    QStringLiteral("floatingButtonDesign"));
  // The pointer becomes null when the host is destroyed, so a click after that does nothing. The
  // router is looked up at the click, not now.
  QPointer<AppHost> guard(&host);
  QObject::connect(button, &QPushButton::clicked, button, [guard] {
    if (guard && guard->router())
      platform::spawn("opening the gallery form", guard->router()->toNamed(QStringLiteral("/galleryinsert")));
  });
  button->setVisible(Session(host).isCompanyWideOrMsl());
  return button;
}

QPushButton* CustomFloatingButton(AppHost& host, std::function<void()> onPressed, const QString& route,
                                  const QString& tooltip, std::optional<char16_t> icon, int iconSize) {
  QPushButton* button = roundButton(icon.value_or(AppIcons::kModeEditOutline), iconSize, tooltip, 30,
                                    QStringLiteral("customFloatingButton"));
  QPointer<AppHost> guard(&host);
  // The route is captured by value because the parameter is only a reference, possibly to a
  // temporary default that is gone by the time of the click.
  QObject::connect(button, &QPushButton::clicked, button, [guard, onPressed = std::move(onPressed), route] {
    if (onPressed) {
      onPressed();
      return;
    }
    // With neither an action nor a route the click has no effect.
    if (guard && guard->router() && !route.isEmpty())
      platform::spawn("opening a page", guard->router()->toNamed(route));
  });
  return button;
}

QWidget* CustomElevatedButton(std::function<void()> onPressed, const QString& text) {
  return raised(std::move(onPressed), text, AppColors::accent(), fontStyleDefault(),
                QStringLiteral("customElevatedButton"));
}

QWidget* CustomElevatedButtonRed(std::function<void()> onPressed, const QString& text) {
  return raised(std::move(onPressed), text, AppColors::destructiveRed(), fontStyle15ButtonRed(),
                QStringLiteral("customElevatedButtonRed"));
}

// Takes no action: the caller connects the clicked signal itself.
QPushButton* TextLinkButton(const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  fontStyle15Bold().applyTo(button);
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: none; background: transparent; padding: 4px 20px; }"));
  return button;
}
