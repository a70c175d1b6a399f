/*
 * Draws a fixed warning note as a styled frame holding an icon and a wrapping text, with no state
 * and no signals.
 */
#include "view/plan/plan_banner.h"

#include "model/design/app_icons.h"
#include "model/design/list_rows.h"

#include <QHBoxLayout>
#include <QLabel>

PlanBanner::PlanBanner(QWidget* parent) : QFrame(parent) {
  // The style sheet below selects the frame by this name, so the two must change together.
  setObjectName(QStringLiteral("planBanner"));
  // Yellow and black in both themes: the note reads as a warning sign does.
  setStyleSheet(
      QStringLiteral("#planBanner { background: #FFEB3B; border-radius: 10px; }"
                     "#planBanner QLabel { color: black; background: transparent; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  auto* icon = new QLabel(AppIcons::glyph(AppIcons::kWarning));
  icon->setFont(AppIcons::font(24));
  // A label's own style sheet wins over its parent's, which would otherwise turn the sign black.
  icon->setStyleSheet(QStringLiteral("color: red;"));
  row->addWidget(icon);
  QLabel* text = plainLabel(QStringLiteral("This plan is based on the data from the last 8 weeks."),
                            QStringLiteral("planBannerText"));
  QFont bold = text->font();
  bold.setBold(true);
  text->setFont(bold);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  row->addWidget(text, 1);
}
