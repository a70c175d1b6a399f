#pragma once

#include "model/design/customdropmenumulti.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

class FormState;

// The multiple choice of products of the forms, over the cached product names.
struct ProductPickerFieldOptions {
  QString hint;
  QString popupTitle;
  QStringList selected;  // ticked at first
  // The names for the search text of the moment the menu opens.
  std::function<QCoro::Task<QStringList>(QString search)> load;
  // True once the form has reloaded the names: an empty result then offers no reload.
  std::function<bool()> reloaded;
  // Runs the reload the empty result offers (the menu has closed first).
  std::function<void()> reload;
  std::function<void(const QStringList& names)> onChanged;
  std::function<std::optional<QString>(const QVariantList& names)> validator;
};

// A searchable CustomDropMenuMulti of the names. Nothing found shows, until the form has reloaded
// the names, "No results found for "<search>"." over the button "Reload Items List"; after the
// reload only "Item Not Found".
CustomDropMenuMulti* productPickerField(ProductPickerFieldOptions options, FormState* form);
