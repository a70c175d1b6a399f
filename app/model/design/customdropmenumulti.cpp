/*
 * Sets up the platform's multiple-choice dropdown from an options struct and joins it to a form
 * when one is given. The options stay in the object, since the looks are worked out again at each
 * opening and validate() needs the validator later. The other callbacks are handed to the base
 * class or copied into its handlers during construction.
 */
#include "model/design/customdropmenumulti.h"

#include "model/design/customdropmenu.h"
#include "model/design/waiting.h"
#include "model/theme/apptheme.h"

#include "platform/widgets/widget_care.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDropMenuMulti, "velmora.dropmenu.multi")

CustomDropMenuMulti::CustomDropMenuMulti(CustomDropMenuMultiOptions options, FormState* form, QWidget* parent)
    : platform::SearchableMultiDropdown(parent), m_options(std::move(options)) {
  const auto applyLooks = [this] {
    platform::DropdownLooks looks = formDropdownLooks();
    looks.padding = QMargins(20, 10, 20, 10);
    looks.textAlignment = shownAlignment(m_options.textAlign);
    looks.verticalAlignment = m_options.verticalAlign;
    // Replaces the menu background that formDropdownLooks() chose, which is the dark surface in
    // dark mode, so it has to come after that call.
    looks.menuBackground = isDarkModeInForce() ? QColor(Qt::black) : QColor(Qt::white);
    setLooks(looks);
  };
  applyLooks();
  // The menu takes the colours of the mode in force when it opens.
  connect(this, &SearchableDropdownBase::aboutToOpen, this, applyLooks);

  setItems(m_options.items);
  setLoader(m_options.loadItems);
  setItemLabel(m_options.itemLabel);
  setItemView(m_options.itemView);
  setSearchable(m_options.searchable);
  setHint(m_options.hint);
  setLabel(m_options.label);
  setSearchLabel(m_options.label);
  setSearchHint(QStringLiteral("Find"));
  setHeading(m_options.popupTitle);
  setOkText(QStringLiteral("OK"));
  setWaitingView([] { return new WaitingIndicator; });
  setFailureView(
      [](const QString& message) { return dropdownMessage(message, QStringLiteral("dropdownFailureText")); });
  platform::DropdownEmptyView empty = m_options.emptyView;
  setEmptyView([empty](const QString& search) -> QWidget* {
    // The caller's function may return null for a search it has no view for; the default message
    // then takes its place.
    QWidget* view = empty ? empty(search) : nullptr;
    return view ? view
                : dropdownMessage(QStringLiteral("No result found."), QStringLiteral("dropdownEmptyText"));
  });
  setSelectedItems(m_options.selectedItems);

  // Connected after the first selection is set, so a signal sent while setting it does not reach
  // onChanged.
  connect(this, &SearchableMultiDropdown::selectionChanged, this,
          [changed = m_options.onChanged](const QVariantList& items) {
            if (changed) platform::guarded(lcDropMenuMulti(), "the choice's action", [&] { changed(items); });
          });
  if (form) form->add(this, this);
}

bool CustomDropMenuMulti::validate() {
  // Without a validator any selection passes. With one, the presence of a message decides, not its
  // text: an empty string still makes the field invalid.
  const std::optional<QString> message =
      m_options.validator ? m_options.validator(selectedItems()) : std::nullopt;
  if (message)
    setErrorText(*message);
  else
    clearError();
  return !message;
}
