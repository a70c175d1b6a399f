#pragma once

#include "model/design/form_state.h"

#include "platform/widgets/searchable_dropdown.h"

#include <QVariant>

#include <functional>
#include <optional>

// What a multiple-choice field of a form is built from; items, onChanged, selectedItems and
// popupTitle are required (the title may be empty).
struct CustomDropMenuMultiOptions {
  QVariantList items;                                                          // the fixed items
  std::function<void(const QVariantList& items)> onChanged;                    // the new choice
  std::function<std::optional<QString>(const QVariantList& items)> validator;  // the chosen items
  QString hint;
  QString label;               // above the field and over the menu's search box
  QVariantList selectedItems;  // ticked at first
  QString popupTitle;          // heads the menu
  bool searchable = false;
  platform::DropdownLoader loadItems;  // asked once per opening
  platform::DropdownItemLabel itemLabel;
  platform::DropdownItemView itemView;
  platform::DropdownEmptyView emptyView;  // default: "No result found."
  Qt::Alignment textAlign = Qt::AlignLeading;
  qreal verticalAlign = 0.3;  // of the tags in the field: -1 top, 0 middle, 1 bottom
};

// The multiple-choice dropdown of the forms, on the platform's multiple-choice dropdown: padding
// 20 at the sides and 10 above and below, no prefix; the chosen items as tags in the field; the
// menu black in the dark mode and white otherwise, headed by popupTitle in fontStyle15Bold with
// padding 10, its search box labelled `label` with the hint "Find" and a magnifier, a check box per
// row and "OK" at the bottom. While items load it shows the WaitingIndicator; a failing loader
// shows the failure's text; nothing matching shows emptyView or "No result found.".
//
// As a field of a form, validate() hands the validator the chosen items and shows its message
// under the field. A callback's exception is logged and goes no further.
class CustomDropMenuMulti : public platform::SearchableMultiDropdown, public FormField {
  Q_OBJECT
 public:
  explicit CustomDropMenuMulti(CustomDropMenuMultiOptions options, FormState* form = nullptr,
                               QWidget* parent = nullptr);

  bool validate() override;

 private:
  CustomDropMenuMultiOptions m_options;
};
