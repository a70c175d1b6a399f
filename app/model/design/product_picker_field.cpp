/*
 * Adapts a menu that deals in QVariant items to a form that deals in strings: names become
 * variants for the first ticks and for each load, and strings again when the choice changes. The
 * form's callbacks are copied into the menu's closures, so they outlive the options passed in.
 */
#include "model/design/product_picker_field.h"

#include "model/design/list_messages.h"

#include <QPointer>

#include <memory>

namespace {
// A named coroutine rather than a lambda: its parameters live in the coroutine's frame, so `load`
// and what it captured stay alive while the names are awaited.
QCoro::Task<QVariantList> loadNames(std::function<QCoro::Task<QStringList>(QString)> load, QString search) {
  QCoro::Task<QStringList> loading = load(std::move(search));
  const QStringList names = co_await std::move(loading);
  QVariantList items;
  for (const QString& name : names) items << name;
  co_return items;
}

QVariantList variants(const QStringList& texts) {
  QVariantList items;
  for (const QString& text : texts) items << text;
  return items;
}
}  // namespace

CustomDropMenuMulti* productPickerField(ProductPickerFieldOptions options, FormState* form) {
  CustomDropMenuMultiOptions menuOptions;
  menuOptions.hint = options.hint;
  menuOptions.popupTitle = options.popupTitle;
  menuOptions.searchable = true;
  menuOptions.selectedItems = variants(options.selected);
  menuOptions.validator = options.validator;
  auto load = options.load;
  menuOptions.loadItems = [load](QString search) { return loadNames(load, std::move(search)); };
  auto changed = options.onChanged;
  menuOptions.onChanged = [changed](const QVariantList& items) {
    QStringList names;
    for (const QVariant& item : items) names << item.toString();
    if (changed) changed(names);
  };
  // The menu does not exist yet when its empty view is described.
  auto menuGuard = std::make_shared<QPointer<CustomDropMenuMulti>>();
  auto reloaded = options.reloaded;
  auto reload = options.reload;
  // `reloaded` is asked whenever the view is built, so the same menu stops offering the reload
  // after one has run.
  menuOptions.emptyView = [reloaded, reload, menuGuard](const QString& search) -> QWidget* {
    if (reloaded && reloaded()) return messageBlock(QStringLiteral("Item Not Found"), QString(), {});
    return messageBlock(QStringLiteral("No results found for \"") + search + QStringLiteral("\"."),
                        QStringLiteral("Reload Items List"), [reload, menuGuard] {
                          // The guard is read at the click, long after it was filled; if the menu
                          // is gone by then, the reload still runs.
                          if (*menuGuard) (*menuGuard)->closeMenu();
                          if (reload) reload();
                        });
  };
  auto* menu = new CustomDropMenuMulti(menuOptions, form);
  *menuGuard = menu;
  return menu;
}
