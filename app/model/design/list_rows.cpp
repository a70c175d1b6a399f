/*
 * Builds the widgets that list and detail pages are put together from, each by a free function
 * that returns a new parentless widget for the caller to place. Texts go through plainLabel or
 * elidedLabel and glyphs through iconLabel, so a change in those reaches the rows built on them.
 * Taps are handed to Card. Theme colours are read while a row is built, and nothing here updates a
 * row later.
 */
#include "model/design/list_rows.h"

#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/widgets/elided_label.h"
#include "platform/widgets/plain_label.h"
#include "platform/widgets/plain_tooltip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
QColor iconColor() { return isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black); }

QLabel* iconLabel(char16_t glyph, int size, const QColor& color) {
  auto* icon = new platform::PlainLabel(AppIcons::glyph(glyph));
  icon->setFont(AppIcons::font(size));
  // The colour goes into a copy of the label's palette, which has to be set back to take effect.
  QPalette palette = icon->palette();
  palette.setColor(QPalette::WindowText, color);
  icon->setPalette(palette);
  return icon;
}

}  // namespace

QLabel* plainLabel(const QString& text, const QString& objectName) {
  // Cards are mostly these: a PlainLabel draws its text from a layout kept between paints.
  auto* label = new platform::PlainLabel(text);
  if (!objectName.isEmpty()) label->setObjectName(objectName);
  return label;
}

QLabel* elidedLabel(const QString& text, const QString& objectName) {
  auto* label = new platform::ElidedLabel(text);
  label->setToolTip(platform::plainToolTip(text));  // the text is outside text: never markup
  if (!objectName.isEmpty()) label->setObjectName(objectName);
  return label;
}

QWidget* SurveyDesign(const QString& text, std::function<void()> onTap) {
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("surveyDesign"));
  auto* margins = new QVBoxLayout(outer);
  // These margins lie outside the card, so a tap in the 8 at the sides or the 5 above and below
  // doesn't reach it.
  margins->setContentsMargins(8, 5, 8, 5);
  auto* card = new Card;
  card->setOnTap(std::move(onTap));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 14, 12, 14);
  QLabel* label = plainLabel(text, QStringLiteral("surveyDesignText"));
  fontStyle15Bold().applyTo(label);
  row->addWidget(label, 1);
  row->addWidget(iconLabel(AppIcons::kArrowCircleRight, 24, iconColor()));
  margins->addWidget(card);
  return outer;
}

QWidget* GenrealInfo(char16_t icon, const QString& text) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("genrealInfo"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(iconLabel(icon, 20, AppColors::accent()));
  // The text takes what the icon leaves: in a box 300 wide with an icon 20 wide it gets 300 - 20 -
  // 6 = 274, and is cut beyond that.
  row->addWidget(elidedLabel(text, QStringLiteral("genrealInfoText")), 1);
  return box;
}

QWidget* CustomListTile(const QString& title, const QString& subtitle) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("customListTile"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(20, 6, 20, 6);
  column->setSpacing(2);
  QLabel* titleLabel = plainLabel(title, QStringLiteral("customListTileTitle"));
  // The style is copied before its colour is changed, so other users of fontStyle13W500 keep
  // theirs.
  TextStyle titleStyle = fontStyle13W500();
  titleStyle.color = largeTitleColor();
  titleStyle.applyTo(titleLabel);
  QLabel* value = plainLabel(subtitle, QStringLiteral("customListTileSubtitle"));
  // A long value breaks over several lines and makes the tile taller.
  value->setWordWrap(true);
  fontStyle18().applyTo(value);
  column->addWidget(titleLabel);
  column->addWidget(value);
  return box;
}

QWidget* CustomListTile2(const QString& title, const std::optional<QString>& subtitle,
                         std::function<void()> onTap, char16_t leadingIcon, char16_t trailingIcon) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("customListTile2"));
  card->setOnTap(std::move(onTap));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(20, 10, 20, 10);
  row->setSpacing(14);
  row->addWidget(iconLabel(leadingIcon, 26, AppColors::accent()));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* titleLabel = plainLabel(title, QStringLiteral("customListTile2Title"));
  titleLabel->setWordWrap(true);  // a narrow window wraps the title rather than widening the card
  TextStyle titleStyle = fontStyle18();
  titleStyle.color = largeTitleColor();
  titleStyle.applyTo(titleLabel);
  texts->addWidget(titleLabel);
  // No value adds no label, but a present empty string still adds one, with the spacing of 2 above
  // it.
  if (subtitle) {
    QLabel* sub = plainLabel(*subtitle, QStringLiteral("customListTile2Subtitle"));
    sub->setWordWrap(true);
    texts->addWidget(sub);
  }
  // Stretch 1 puts the spare width into the texts and so pushes the trailing icon to the card's
  // end.
  row->addLayout(texts, 1);
  row->addWidget(iconLabel(trailingIcon, 24, iconColor()));
  return card;
}

QWidget* CustomTextLabel(const QString& text) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("customTextLabel"));
  auto* layout = new QVBoxLayout(box);
  // The right and bottom margins are zero, so the gap to the field below is the outer layout's to
  // set.
  layout->setContentsMargins(20, 10, 0, 0);
  QLabel* label = plainLabel(text, QStringLiteral("customTextLabelText"));
  fontStyle15Bold().applyTo(label);
  layout->addWidget(label);
  return box;
}
