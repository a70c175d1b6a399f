#include "model/design/icon_button.h"

#include "model/design/app_icons.h"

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
  button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                            .arg(color.name(QColor::HexArgb)));
  return button;
}

QIcon fontIcon(char16_t glyph, int size, const QColor& color) {
  QPixmap pixmap(size * 2, size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(color);
  painter.setFont(AppIcons::font(size));
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, AppIcons::glyph(glyph));
  return QIcon(pixmap);
}
