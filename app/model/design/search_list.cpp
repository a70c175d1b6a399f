#include "model/design/search_list.h"

#include "model/design/app_icons.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/theme/app_colors.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* listSearchField(TextController* input, const QString& name,
                         std::function<void(const QString&)> onChanged, std::function<void()> onClear) {
  QToolButton* clear = iconButton(AppIcons::kClear, 22, AppColors::accent(),
                                  name + QStringLiteral("SearchClear"), QStringLiteral("Clear"));
  QObject::connect(clear, &QToolButton::clicked, clear, std::move(onClear));
  return new CustomTextFormField(input, {.label = QStringLiteral("Search"),
                                         .suffix = clear,
                                         .prefixIcon = AppIcons::kSearch,
                                         .onChanged = std::move(onChanged),
                                         .maxLines = 1,
                                         .objectName = name + QStringLiteral("SearchField")});
}

QWidget* cardColumn(const QString& objectName, const QList<QWidget*>& cards) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(objectName);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* rows = new QWidget;
  auto* list = new QVBoxLayout(rows);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(6);
  for (QWidget* card : cards) list->addWidget(card);
  list->addStretch(1);
  scroll->setWidget(rows);
  return scroll;
}
