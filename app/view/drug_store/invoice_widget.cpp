/*
 * Puts an icon label and a wrapping text label in one row, both painted through their own palettes
 * with a colour settled in the constructor. The text label stays reachable, so a caller can
 * restyle it later without touching the icon.
 */
#include "view/drug_store/invoice_widget.h"

#include "model/design/app_icons.h"
#include "model/design/list_rows.h"
#include "model/theme/apptheme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
QColor defaultGrey() { return QColor::fromRgba(isDarkModeInForce() ? 0xFFE0E0E0 : 0xFF616161); }

// Changes one role on a copy of the label's palette, so its other colours are kept. A label draws
// its text in the WindowText role.
void paint(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}
}  // namespace

InvoiceWidget::InvoiceWidget(const QString& text, char16_t icon, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_color(color.value_or(defaultGrey())) {
  setObjectName(QStringLiteral("invoiceWidget"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  QLabel* glyph = plainLabel(AppIcons::glyph(icon), QStringLiteral("invoiceWidgetIcon"));
  // The icon is a character of the icon font and needs that font to be drawn as a picture.
  glyph->setFont(AppIcons::font(20));
  glyph->setAlignment(Qt::AlignTop);
  paint(glyph, m_color);
  row->addWidget(glyph, 0, Qt::AlignTop);
  m_label = plainLabel(text, QStringLiteral("invoiceWidgetText"));
  m_label->setWordWrap(true);
  // Arabic names would run to the far edge, away from their icon: the left edge, whatever the
  // text's own direction.
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  QFont font = m_label->font();
  font.setPixelSize(16);
  m_label->setFont(font);
  paint(m_label, m_color);
  row->addWidget(m_label, 1);
}
