#pragma once

#include "model/design/form_state.h"

#include "platform/widgets/searchable_dropdown.h"

#include <QVariant>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;

// What a single-choice field of a form is built from; items and onChanged are required.
struct CustomDropMenuOptions {
  QVariantList items;                                                     // the fixed items
  std::function<void(const QVariant& item)> onChanged;                    // an item was chosen
  std::function<std::optional<QString>(const QVariant& item)> validator;  // item: invalid while none
  std::function<void(const QVariant& item)> onSaved;                      // the form is saved
  QString hint;
  QString label;                            // drawn grey above the field
  char16_t prefixIcon = 0;                  // a glyph of AppIcons, shown at size 18; 0: none
  QAbstractButton* prefixButton = nullptr;  // shown when there is no prefixIcon; the field takes it over
  QVariant selectedItem;                    // shown at first
  bool searchable = false;                  // a search box heads the menu
  QLineEdit* searchController = nullptr;    // holds the search text, when given
  platform::DropdownLoader loadItems;       // asked once per opening
  platform::DropdownItemLabel itemLabel;
  platform::DropdownItemView itemView;
  platform::DropdownEmptyView emptyView;  // default: "Not Found"
  int horizontalPadding = 20;
  int verticalPadding = 10;
  Qt::Alignment textAlign = Qt::AlignLeading;  // of the shown choice; right (the edge) for Arabic lists
  // A message shown under the field is checked again at each choice; otherwise it stays until the
  // form is validated again.
  bool recheckOnChoice = false;
};

// The single-choice dropdown of the forms, on the platform's searchable dropdown: the shown choice
// in fontStyle16TextField, the menu's search box with the hint "Search" and a magnifier, the
// WaitingIndicator while items load, "No Data" when loading fails and "Not Found" (or the
// caller's emptyView) when nothing matches.
//
// As a field of a form, validate() hands the validator the chosen item (an invalid QVariant while
// none is chosen) and shows its message under the field in fontStyleForError with the outline in
// the error colour; save() hands the chosen item to onSaved. A callback's exception is logged and
// goes no further.
class CustomDropMenu : public platform::SearchableDropdown, public FormField {
  Q_OBJECT
 public:
  explicit CustomDropMenu(CustomDropMenuOptions options, FormState* form = nullptr,
                          QWidget* parent = nullptr);

  bool validate() override;
  void save() override;

  // The narrowest width at which the hint and every fixed item are shown whole, frame, padding
  // and arrow included: a field of a few short choices is given it so that none is cut.
  int wholeTextWidth() const;

 private:
  CustomDropMenuOptions m_options;
};

// The alignment a field shows its choice with: right means the right edge, also for a choice in
// Arabic (whose own direction would otherwise turn the right into its start, the left).
Qt::Alignment shownAlignment(Qt::Alignment textAlign);

// The looks both dropdowns of the forms share, read from the theme in force at the call.
platform::DropdownLooks formDropdownLooks();
// "text" in fontStyle15Bold, centred, as the menus' own messages are.
QWidget* dropdownMessage(const QString& text, const QString& objectName);
