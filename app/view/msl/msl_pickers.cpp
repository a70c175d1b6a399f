/*
 * Supplies the user picker and the product picker of the MSL forms. Both are sections that show a
 * loading block or a dropdown, depending on the picker's loading flag, and both ask for a rebuild
 * when the picker signals a change. The current choice is held in shared pointers outside the
 * dropdown, so a new dropdown starts from the last choice and not from the initial one.
 */
#include "view/msl/msl_pickers.h"

#include "control/msl/product_picker.h"
#include "control/msl/user_picker.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/form_state.h"
#include "model/design/list_messages.h"
#include "model/design/list_rows.h"
#include "model/design/product_picker_field.h"
#include "model/design/validators.h"
#include "model/theme/apptextstyle.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {
const QColor kChosenRow(0xEE, 0xEE, 0xEE);
// Joins the product names into one text. The field report form splits that text on the same
// characters when a report is edited, so the two must stay equal.
const QString kSeparator = QStringLiteral(", ");

platform::Section* formSection(FormState* form) {
  auto* section = new platform::Section;
  // A content that goes takes its fields off the form at once: it is deleted only later.
  const QPointer<FormState> guarded(form);
  section->setOnRetire([guarded](QWidget* old) {
    if (guarded) guarded->removeWithin(old);
  });
  return section;
}

// Expects a map with "name" and "zone"; a missing entry gives an empty line and not an error.
QWidget* userRow(const QVariant& item, bool selected) {
  const QVariantMap entry = item.toMap();
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("userRow"));
  auto* lines = new QVBoxLayout(row);
  lines->setContentsMargins(10, 6, 10, 6);
  lines->setSpacing(2);
  QLabel* name = plainLabel(entry.value(QStringLiteral("name")).toString(), QStringLiteral("userName"));
  fontStyle15Bold().applyTo(name);
  QLabel* zone = plainLabel(entry.value(QStringLiteral("zone")).toString(), QStringLiteral("userZone"));
  fontStyleDefault().applyTo(zone);
  lines->addWidget(name);
  lines->addWidget(zone);
  if (selected) {
    // A plain child widget does not paint its palette's window colour unless this is on, so the
    // colour alone would not show.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, kChosenRow);
    row->setPalette(palette);
  }
  return row;
}

// Gives the product loader a task of the right type with an empty list when the picker has gone.
QCoro::Task<QStringList> noNames() { co_return QStringList(); }
}  // namespace

// The picker may be null: nothing is connected then, and the dropdown stays in place but finds no
// users.
platform::Section* userPickerField(UserPicker* picker, UserPickerFieldOptions options, FormState* form) {
  platform::Section* section = formSection(form);
  const QPointer<UserPicker> guarded(picker);
  // What was chosen outlives a rebuild of the dropdown.
  auto chosen = std::make_shared<QVariantMap>(options.selected);
  // Must come after chosen has copied options.selected, because this line moves the options away.
  auto shared = std::make_shared<UserPickerFieldOptions>(std::move(options));
  const QPointer<platform::Section> self(section);
  // The connection keeps its own copy of this lambda. The shared pointers make that copy and the
  // local one work on the same choice and options.
  auto rebuild = [self, guarded, chosen, shared, form] {
    if (!self) return;
    const bool loading = guarded && guarded->loading();
    // The loading flag alone is the key. A change of reloaded() is not part of it, which is why
    // the empty view below asks for that value itself.
    self->rebuild(loading, [guarded, chosen, shared, form, loading](QWidget*) -> QWidget* {
      if (loading)
        return loadingBlock(QStringLiteral("Please wait while loading user list"),
                            QStringLiteral("userPickerLoading"), shared->spinnerSize, 10);
      CustomDropMenuOptions menu;
      menu.hint = shared->hint;
      menu.searchable = true;
      // Nobody chosen has to become an invalid variant and not an empty map. The form's validator
      // tests isValid(), and a variant that holds an empty map would pass that test.
      menu.selectedItem = chosen->isEmpty() ? QVariant() : QVariant(*chosen);
      menu.loadItems = [guarded](QString search) -> QCoro::Task<QVariantList> {
        if (!guarded) co_return QVariantList();
        co_return co_await guarded->getUserData(std::move(search));
      };
      menu.itemLabel = [](const QVariant& item) {
        return item.toMap().value(QStringLiteral("name")).toString();
      };
      menu.itemView = &userRow;
      menu.validator = shared->validator;
      // The choice is stored before the callback runs, so a rebuild set off by the callback
      // already starts from the new user.
      menu.onChanged = [chosen, shared](const QVariant& item) {
        *chosen = item.toMap();
        if (shared->onChosen) shared->onChosen(*chosen);
      };
      // The dropdown does not exist yet when its empty view is described.
      auto dropdown = std::make_shared<QPointer<CustomDropMenu>>();
      menu.emptyView = [guarded, dropdown](const QString&) -> QWidget* {
        // Once the users have been reloaded, the plain message is shown without the offer to
        // reload.
        if (guarded && guarded->reloaded())
          return messageBlock(QStringLiteral("User Not Found"), QString(), {});
        return messageBlock(QStringLiteral("User not found"), QStringLiteral("Reload user lsit"),
                            [guarded, dropdown] {
                              // The menu is closed before the reload starts, since loading can
                              // replace the dropdown that the menu belongs to.
                              if (*dropdown) (*dropdown)->closeMenu();
                              if (guarded) platform::spawn("reloading the users", guarded->updateUserList());
                            });
      };
      // The shared pointer is filled in right after this, in time for a click on the reload
      // action. The QPointer inside it becomes null when the dropdown is deleted, so a late click
      // closes nothing.
      auto* field = new CustomDropMenu(menu, form);
      field->setObjectName(QStringLiteral("userPicker"));
      *dropdown = field;
      return field;
    });
  };
  if (picker) QObject::connect(picker, &LookupPicker::changed, section, rebuild);
  rebuild();
  return section;
}

// Works like userPickerField(), with a list of names in place of one map. The names in selected
// are the first choice, and onChanged may be empty.
platform::Section* mslProductPickerField(ProductPicker* picker, QStringList selected,
                                         std::function<void(const QString& products)> onChanged,
                                         FormState* form) {
  platform::Section* section = formSection(form);
  const QPointer<ProductPicker> guarded(picker);
  auto chosen = std::make_shared<QStringList>(std::move(selected));
  auto changed = std::make_shared<std::function<void(const QString&)>>(std::move(onChanged));
  const QPointer<platform::Section> self(section);
  auto rebuild = [self, guarded, chosen, changed, form] {
    if (!self) return;
    const bool loading = guarded && guarded->loading();
    self->rebuild(loading, [guarded, chosen, changed, form, loading](QWidget*) -> QWidget* {
      if (loading)
        return loadingBlock(QStringLiteral("Loading items..."), QStringLiteral("productPickerLoading"), 25,
                            20);
      ProductPickerFieldOptions products;
      products.hint = QStringLiteral("Choose product from list.");
      products.popupTitle = QStringLiteral("Choose product");
      products.selected = *chosen;
      products.load = [guarded](QString search) {
        return guarded ? guarded->loadItemsFromBox(std::move(search)) : noNames();
      };
      // Passed as a function so that the field sees the state at the moment it asks; without a
      // picker the answer is false.
      products.reloaded = [guarded] { return guarded && guarded->reloaded(); };
      products.reload = [guarded] {
        if (guarded) platform::spawn("reloading the products", guarded->fetchItemsAndStoreBox());
      };
      // The whole list is wrapped into one variant, so the check applies to the selection as a
      // whole and not to single names.
      products.validator = [](const QVariantList& names) { return requiredValueValidator(QVariant(names)); };
      products.onChanged = [chosen, changed](const QStringList& names) {
        *chosen = names;
        // The caller gets one text: A and B arrive as "A, B", and a cleared selection arrives as
        // an empty text.
        if (*changed) (*changed)(names.join(kSeparator));
      };
      CustomDropMenuMulti* field = productPickerField(products, form);
      field->setObjectName(QStringLiteral("productPicker"));
      return field;
    });
  };
  if (picker) QObject::connect(picker, &LookupPicker::changed, section, rebuild);
  // Runs after the connection is made and builds the first content, as the signal alone would
  // leave the section empty until the picker changes.
  rebuild();
  return section;
}
