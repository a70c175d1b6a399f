/*
 * Lays out and paints a dialog card whose round header stands half above the card's upper edge.
 * The constructor fixes the width and reserves room for the header through the layout's top
 * margin; paintEvent draws into that room, so the two must agree on its size. The height follows
 * from what the dialogs put into body().
 */
#include "model/design/dialog_frame.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include "platform/state/navigator.h"
#include "platform/state/router.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kHeader = 64;  // diameter of the round header

struct HeaderLook {
  QColor circle;
  QColor glyphColor;
  char16_t glyph;
};

// There is no default case, so a compiler can warn about a kind added without a look. noHeader
// gets an empty look, but paintEvent returns before asking for it.
HeaderLook lookOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::info:
      return {QColor(0x21, 0x96, 0xF3), Qt::white, AppIcons::kInfo};
    case DialogKind::infoReverse:
      return {Qt::white, QColor(0x21, 0x96, 0xF3), AppIcons::kInfo};
    case DialogKind::warning:
      return {QColor(0xFF, 0x98, 0x00), Qt::white, AppIcons::kWarning};
    case DialogKind::error:
      return {QColor(0xF4, 0x43, 0x36), Qt::white, AppIcons::kError};
    case DialogKind::success:
      return {QColor(0x4C, 0xAF, 0x50), Qt::white, AppIcons::kCheckCircle};
    case DialogKind::question:
      return {QColor(0x21, 0x96, 0xF3), Qt::white, AppIcons::kHelp};
    case DialogKind::noHeader:
      break;
  }
  return {};
}
}  // namespace

DialogFrame::DialogFrame(AppHost& host, DialogKind kind, QWidget* parent) : QFrame(parent), m_kind(kind) {
  setObjectName(QStringLiteral("dialogFrame"));
  const QWidget* window = host.router() ? host.router()->view() : nullptr;
  const int available = window ? window->width() : 450;
  // A window 800 wide gives 450, one of 360 gives 360, and one of 120 gives 200, wider than the
  // window itself. Measured once: resizing the window later does not change it.
  m_width = available > 450 ? 450 : qMax(available, 200);
  m_body = new QVBoxLayout(this);
  // With a header the content starts at 64 + 4 + 10 = 78, without one at 10.
  m_body->setContentsMargins(10, headerSpace() + 10, 10, 10);
  m_body->setSpacing(10);
}

int DialogFrame::headerSpace() const { return m_kind == DialogKind::noHeader ? 0 : kHeader + 4; }

QSize DialogFrame::sizeHint() const { return {m_width, heightForWidth(m_width)}; }

int DialogFrame::heightForWidth(int width) const {
  // Wrapped labels make the height depend on the width. Both totals already include the margins,
  // so the header's room must not be added again.
  const int content =
      m_body->hasHeightForWidth() ? m_body->totalHeightForWidth(width) : m_body->totalSizeHint().height();
  return content;
}

void DialogFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The card begins at 32, the middle of the circle.
  const int top = m_kind == DialogKind::noHeader ? 0 : kHeader / 2;
  QPainterPath card;
  card.addRoundedRect(QRectF(0, top, width(), height() - top), 10, 10);
  painter.fillPath(card, isDarkModeInForce() ? AppColors::darkSurface() : QColor(Qt::white));
  if (m_kind == DialogKind::noHeader) return;
  const HeaderLook look = lookOf(m_kind);
  const QRectF circle((width() - kHeader) / 2.0, 0, kHeader, kHeader);
  // The rim takes the card's colour, so it must follow the same choice of mode as the fill above.
  painter.setPen(QPen(isDarkModeInForce() ? AppColors::darkSurface() : QColor(Qt::white), 4));
  painter.setBrush(look.circle);
  painter.drawEllipse(circle);
  painter.setPen(look.glyphColor);
  painter.setFont(AppIcons::font(40));
  painter.drawText(circle, Qt::AlignCenter, AppIcons::glyph(look.glyph));
}

QLabel* dialogLabel(const QString& text, const QString& objectName) {
  auto* label = new QLabel(text);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  // Wrapping also gives the label a height that depends on its width, which
  // DialogFrame::heightForWidth takes into account.
  label->setWordWrap(true);
  return label;
}
