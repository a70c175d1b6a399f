#include "view/msl/msl_group_choice.h"

#include "model/design/app_icons.h"
#include "model/design/list_rows.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
// Room for a quartile ("Q4, 2026") or a date group ("2026-12-10") and the arrow.
constexpr int kNarrowestMenu = 130;
}  // namespace

QWidget* mslGroupChoice(const QString& label, const QString& labelName, CustomDropMenuOptions options,
                        const QString& menuName, int menuWidth) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(10, 0, 10, 0);
  line->setSpacing(8);
  line->addStretch(1);
  QLabel* title = plainLabel(label, labelName);
  fontStyle18bold().applyTo(title);
  line->addWidget(title);
  auto* arrow = new QLabel(AppIcons::glyph(AppIcons::kArrowCircleRight));
  arrow->setFont(AppIcons::font(22));
  line->addWidget(arrow);

  options.horizontalPadding = 0;
  options.verticalPadding = 0;
  auto* menu = new CustomDropMenu(std::move(options));
  menu->setObjectName(menuName);
  // Its full width while the row has room; on a narrow window it gives way down to what a choice
  // needs, rather than running past the window's edge. Its large stretch makes it take the room
  // first, up to its width; the two stretches then share the rest and keep the row in the middle.
  menu->setMaximumWidth(menuWidth);
  menu->setMinimumWidth(qMin(menuWidth, kNarrowestMenu));
  menu->setSizePolicy(QSizePolicy::Expanding, menu->sizePolicy().verticalPolicy());
  line->addWidget(menu, 100);
  line->addStretch(1);
  return row;
}
