#include "model/design/customdropmenu.h"

#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include "platform/widgets/widget_care.h"

#include <QLayout>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDropMenu, "velmora.dropmenu")

namespace {
const QString kNotFound = QStringLiteral("Not Found");
const QString kNoData = QStringLiteral("No Data");

// In the accent, drawn as the text field draws its prefix icon: the field's own text colour, which
// the style sheet gives its children, does not reach a picture.
QLabel* prefixGlyph(char16_t glyph) {
  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("dropdownPrefixIcon"));
  icon->setPixmap(fontIcon(glyph, 18, AppColors::accent()).pixmap(18, 18));
  return icon;
}
}  // namespace

Qt::Alignment shownAlignment(Qt::Alignment textAlign) {
  return textAlign & Qt::AlignRight ? textAlign | Qt::AlignAbsolute : textAlign;
}

platform::DropdownLooks formDropdownLooks() {
  const bool dark = isDarkModeInForce();
  const QColor onSurface = dark ? QColor(Qt::white) : QColor(Qt::black);
  platform::DropdownLooks looks;
  looks.textFont = fontStyle16TextField().font;
  const TextStyle label = fontStyle15Grey();
  looks.labelFont = label.font;
  looks.labelColor = label.color;
  const TextStyle error = fontStyleForError();
  looks.errorFont = error.font;
  looks.errorColor = error.color;
  looks.arrowGlyph = AppIcons::glyph(AppIcons::kArrowDropDown);
  looks.arrowFont = AppIcons::font(24);
  looks.arrowColor = onSurface;
  looks.menuBackground = dark ? AppColors::darkSurface() : QColor(Qt::white);
  looks.menuText = onSurface;
  looks.menuBorder = dark ? QColor(255, 255, 255, 50) : QColor(0, 0, 0, 40);
  QColor chosen = AppColors::accent();
  chosen.setAlpha(dark ? 110 : 160);
  looks.chosenRowBackground = chosen;
  looks.checkBackground = dark ? QColor::fromRgba(AppColors::kFieldFillDark) : QColor(Qt::white);
  looks.rowFont = fontStyle15().font;
  looks.menuRadius = 20;
  looks.menuMaxHeight = 350;
  looks.openDurationMs = 300;
  const TextStyle heading = fontStyle15Bold();
  looks.headingFont = heading.font;
  looks.headingColor = heading.color;
  looks.headingPadding = 10;
  looks.searchRadius = 10;
  looks.searchIconGlyph = AppIcons::glyph(AppIcons::kSearch);
  looks.searchIconFont = AppIcons::font(20);
  looks.searchIconColor = QColor::fromRgba(AppColors::kGrey);
  looks.okFont = heading.font;
  looks.tagBackground = AppColors::accent();
  looks.tagText = Qt::black;
  looks.tagFont = fontStyle13W500().font;
  looks.tagCloseGlyph = AppIcons::glyph(AppIcons::kClose);
  looks.tagCloseFont = AppIcons::font(14);
  return looks;
}

QWidget* dropdownMessage(const QString& text, const QString& objectName) {
  auto* label = new QLabel(text);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  fontStyle15Bold().applyTo(label);
  return label;
}

CustomDropMenu::CustomDropMenu(CustomDropMenuOptions options, FormState* form, QWidget* parent)
    : platform::SearchableDropdown(parent), m_options(std::move(options)) {
  const auto applyLooks = [this] {
    platform::DropdownLooks looks = formDropdownLooks();
    looks.padding = QMargins(m_options.horizontalPadding, m_options.verticalPadding,
                             m_options.horizontalPadding, m_options.verticalPadding);
    looks.textAlignment = shownAlignment(m_options.textAlign);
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
  setSearchHint(QStringLiteral("Search"));
  setWaitingView([] { return new WaitingIndicator; });
  setFailureView(
      [](const QString&) { return dropdownMessage(kNoData, QStringLiteral("dropdownFailureText")); });
  platform::DropdownEmptyView empty = m_options.emptyView;
  setEmptyView([empty](const QString& search) -> QWidget* {
    QWidget* view = empty ? empty(search) : nullptr;
    return view ? view : dropdownMessage(kNotFound, QStringLiteral("dropdownEmptyText"));
  });
  if (m_options.prefixIcon)
    setPrefixWidget(prefixGlyph(m_options.prefixIcon));
  else if (m_options.prefixButton)
    setPrefixWidget(m_options.prefixButton);
  m_options.prefixButton = nullptr;  // the field owns it now
  setSelectedItem(m_options.selectedItem);

  if (m_options.searchController) {
    // The holder mirrors the search box; it starts empty with every opening, as the box does.
    QPointer<QLineEdit> holder(m_options.searchController);
    connect(this, &SearchableDropdownBase::searchTextChanged, this, [holder](const QString& text) {
      if (holder && holder->text() != text) holder->setText(text);
    });
    connect(this, &SearchableDropdownBase::aboutToOpen, this, [holder] {
      if (holder) holder->clear();
    });
  }
  connect(this, &SearchableDropdown::itemChosen, this,
          [this, changed = m_options.onChanged](const QVariant& item) {
            // A message under the field answers the choice it saw: with recheckOnChoice a new choice is
            // checked again once its action has stored it, so that "Please select ..." goes once something
            // is chosen. The action may have rebuilt the form, and this field with it.
            const bool recheck = m_options.recheckOnChoice && hasError();
            const QPointer<CustomDropMenu> self(this);
            if (changed) platform::guarded(lcDropMenu(), "the choice's action", [&] { changed(item); });
            if (recheck && self) validate();
          });
  if (form) form->add(this, this);
}

bool CustomDropMenu::validate() {
  const std::optional<QString> message =
      m_options.validator ? m_options.validator(selectedItem()) : std::nullopt;
  if (message)
    setErrorText(*message);
  else
    clearError();
  return !message;
}

int CustomDropMenu::wholeTextWidth() const {
  const QLineEdit* field = fieldBox();
  field->ensurePolished();  // the style sheet's padding counts
  const QFontMetrics metrics = field->fontMetrics();
  int text = metrics.horizontalAdvance(hint());
  for (const QVariant& item : items()) text = qMax(text, metrics.horizontalAdvance(labelFor(item)));
  // A line edit asks for the room of 17 "x" besides its frame, padding, margins and the arrow's room.
  const int around = field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  const QMargins outer = layout() ? layout()->contentsMargins() : QMargins();
  return outer.left() + around + text + 2 + outer.right();
}

void CustomDropMenu::save() {
  if (m_options.onSaved) m_options.onSaved(selectedItem());
}
