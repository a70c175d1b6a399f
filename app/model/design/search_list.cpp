/*
 * Builds the two configured widgets of a searchable page and keeps no state: the text lives in the
 * caller's controller, and the page's callbacks tie the typing to the list.
 */
#include "model/design/search_list.h"

#include "model/design/app_icons.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/theme/app_colors.h"

#include "platform/widgets/card_list.h"

#include <QToolButton>
#include <QVBoxLayout>

QWidget* listSearchField(TextController* input, const QString& name,
                         std::function<void(const QString&)> onChanged, std::function<void()> onClear) {
  QToolButton* clear = iconButton(AppIcons::kClear, 22, AppColors::accent(),
                                  name + QStringLiteral("SearchClear"), QStringLiteral("Clear"));
  // The click does nothing to `input` here, so emptying it is up to `onClear`. That must hold a
  // callable: it is connected without a check for an empty function.
  QObject::connect(clear, &QToolButton::clicked, clear, std::move(onClear));
  return new CustomTextFormField(input, {.label = QStringLiteral("Search"),
                                         .suffix = clear,
                                         .prefixIcon = AppIcons::kSearch,
                                         .onChanged = std::move(onChanged),
                                         .maxLines = 1,
                                         .objectName = name + QStringLiteral("SearchField")});
}

platform::CardList* cardList(const QString& objectName) {
  // Created without a parent: the page that receives it has to put it in a layout or otherwise own
  // it.
  auto* list = new platform::CardList;
  list->setObjectName(objectName);
  list->setSpacing(6);
  return list;
}
