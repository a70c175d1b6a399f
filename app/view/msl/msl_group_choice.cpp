#include "view/msl/msl_group_choice.h"

#include "model/design/app_icons.h"
#include "model/design/list_rows.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QLabel>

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
  menu->setFixedWidth(menuWidth);
  line->addWidget(menu);
  line->addStretch(1);
  return row;
}
