/*
 * Draws a fixed-size tile by hand and turns a left click or a key press into one callback. The
 * constructor sets up focus, cursor and shadow; each repaint then reads the theme and the focus
 * state afresh, so a change of either shows at the next paint. The mouse and keyboard handlers end
 * in the same m_onTap, which may be empty and is tested before each call.
 */
#include "model/msl/msl_dashboard_design.h"

#include "model/design/app_icons.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/widgets/drop_shadow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSize = 150;
constexpr int kIconSize = 50;
}  // namespace

MSLDesign::MSLDesign(char16_t icon, QString caption, QString route, std::function<void()> onTap,
                     QWidget* parent)
    : QWidget(parent),
      m_icon(icon),
      m_caption(std::move(caption)),
      m_route(std::move(route)),
      m_onTap(std::move(onTap)) {
  setObjectName(QStringLiteral("mslTile"));
  setAccessibleName(m_caption);
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Painted under the tile, not as an effect over it: an effect renders the tile offscreen and blurs
  // it again at every repaint (its focus, each frame of the page's transition).
  platform::attachDropShadow(
      this, {.blurRadius = 10, .offset = {0, 2}, .color = QColor(0, 0, 0, 70), .cornerRadius = 12});
}

void MSLDesign::paintEvent(QPaintEvent*) {
  const bool dark = isDarkModeInForce();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // Inset by one pixel a side, which keeps the antialiased edge inside the widget; the radius of
  // 12 matches the shadow's corners.
  card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  painter.fillPath(card, dark ? AppColors::darkSurface() : QColor(Qt::white));
  const QColor ink = dark ? AppColors::accent() : QColor(Qt::black);
  if (hasFocus()) {
    painter.setPen(QPen(ink, 1.5, Qt::DotLine));
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 10, 10);
  }
  painter.setPen(ink);
  painter.setFont(AppIcons::font(kIconSize));
  const QRect iconRect(0, 22, width(), kIconSize + 10);
  painter.drawText(iconRect, Qt::AlignCenter, AppIcons::glyph(m_icon));
  QFont bold = font();
  bold.setFamilies(appFontFamilies());
  bold.setPixelSize(15);
  bold.setBold(true);
  painter.setFont(bold);
  // In the 150-pixel tile the icon box covers y 22 to 81, since QRect::bottom() is top + height -
  // 1. The caption then starts at 89 and is 150 - 81 - 14 = 55 high, which leaves 6 pixels below
  // it.
  const QRect captionRect(6, iconRect.bottom() + 8, width() - 12, height() - iconRect.bottom() - 14);
  painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_caption);
}

void MSLDesign::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only inside the tile, so dragging off it before letting go cancels the tap.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
    return QWidget::mouseReleaseEvent(event);
  // The action may replace the page this tile is on.
  if (m_onTap) m_onTap();
}

void MSLDesign::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (m_onTap) m_onTap();
    return;
  }
  // The base class ignores keys not handled here, so a parent widget can still act on them.
  QWidget::keyPressEvent(event);
}
