#include "model/design/icon_button.h"

#include "model/design/app_icons.h"

#include "platform/widgets/focus_ring.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

QToolButton* iconButton(char16_t glyph, int size, const QColor& color, const QString& objectName,
                        const QString& tooltip) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setText(AppIcons::glyph(glyph));
  button->setFont(AppIcons::font(size));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  platform::FocusRing::setRound(button);  // a bare glyph, pressed as a round button
  button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                            .arg(color.name(QColor::HexArgb)));
  return button;
}

QIcon fontIcon(char16_t glyph, int size, const QColor& color) {
  // Drawn once per glyph, size and colour: every field and tile of a page asks for the same few,
  // and drawing one costs more than building the widget that shows it. Icons are made on the UI
  // thread only, and kept to the end (a pixmap may not outlive the application object).
  static auto* drawn = new QHash<QString, QIcon>;
  const QString key = QStringLiteral("%1/%2/%3").arg(int(glyph)).arg(size).arg(color.rgba());
  if (const auto found = drawn->constFind(key); found != drawn->cend()) return *found;
  QPixmap pixmap(size * 2, size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setPen(color);
    painter.setFont(AppIcons::font(size));
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, AppIcons::glyph(glyph));
  }
  const QIcon icon(pixmap);
  drawn->insert(key, icon);
  return icon;
}
