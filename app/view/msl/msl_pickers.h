#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class FormState;
class ProductPicker;
class UserPicker;
namespace platform {
class Section;
}

// The pickers of the MSL forms (assessments, field reports, trainings) as the forms show them. Each
// is a section that shows the picker, or a spinner over a line of text while the picker's list is
// being reloaded; the picker (and what was chosen in it) comes back when the reload ends.

struct UserPickerFieldOptions {
  QString hint;
  int spinnerSize = 30;  // of the reload's spinner
  QVariantMap selected;  // the entry shown at first; none when empty
  // Given the chosen entry (an invalid value while none is chosen).
  std::function<std::optional<QString>(const QVariant& entry)> validator;
  std::function<void(const QVariantMap& entry)> onChosen;
};

// The representative picker: a searchable dropdown of the cached users, each row the name (bold) over
// the zone, the current choice on light grey; the choice shows as its "name". An empty result offers
// "Reload user lsit" under "User not found" until the form has reloaded the list once, then reads
// "User Not Found". While the list reloads: "Please wait while loading user list".
//
// Object names: "userPicker" (the dropdown), "userPickerLoading", rows "userRow".
platform::Section* userPickerField(UserPicker* picker, UserPickerFieldOptions options, FormState* form);

// The product picker: a searchable multiple choice of the cached product names, titled "Choose
// product"; `onChanged` gets the chosen names joined by ", ". An empty result offers "Reload Items
// List" until the form has reloaded the names once. While they reload: "Loading items...".
//
// Object names: "productPicker", "productPickerLoading".
platform::Section* mslProductPickerField(ProductPicker* picker, QStringList selected,
                                         std::function<void(const QString& products)> onChanged,
                                         FormState* form);
