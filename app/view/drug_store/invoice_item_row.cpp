/*
 * Builds one numbered item row whose widgets read and write the controller's per-row lists at a
 * fixed index. The constructor lays out the parts that stay, buildPicker makes the item picker and
 * the one for the alternative, and refresh brings the check box and the alternative's section in
 * line with the controller. Choices and ticks go out through guarded callbacks, so the state stays
 * with the controller. The controller and the index must be valid when the constructor runs, as it
 * reads the lists without a check.
 */
#include "view/drug_store/invoice_item_row.h"

#include "control/drug_store/durg_store_form_con.h"
#include "model/class/number_formated.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/theme/apptextstyle.h"

#include "platform/widgets/section.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFieldWidth = 100;

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

Formatters digitsOnly() { return {std::make_shared<ArabicToWesternNumberFormatter>()}; }

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}
}  // namespace

InvoiceItemRow::InvoiceItemRow(DurgStoreFormCon* controller, int row, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_row(row) {
  setObjectName(QStringLiteral("invoiceItemRow"));
  setProperty("row", row);
  FormState* form = controller->itemRows[row];
  const QString number = QString::number(row + 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(divider());
  column->addWidget(buildPicker(false));

  m_alternative = new platform::Section;
  // The alternative picker is built with this row's form, so when the section retires it, the
  // fields inside it are removed from the form too. Otherwise the form would go on holding a field
  // that is no longer shown.
  m_alternative->setOnRetire([form](QWidget* old) { form->removeWithin(old); });
  column->addWidget(m_alternative);

  auto* box = new QHBoxLayout;
  box->addStretch(1);
  m_check = new QCheckBox;
  m_check->setObjectName(QStringLiteral("alternativeCheck"));
  m_check->setAccessibleName(QStringLiteral("Alternative Item ") + number);
  m_check->setChecked(controller->hasAlternative[row]);
  QLabel* label =
      plainLabel(QStringLiteral("Alternative Item ") + number, QStringLiteral("alternativeLabel"));
  fontStyleDefault().applyTo(label);
  label->setBuddy(m_check);
  box->addWidget(m_check);
  box->addWidget(label);
  box->addStretch(1);
  column->addLayout(box);
  // Connected only after setChecked above, so giving the box its first state does not call
  // setAlternative.
  QPointer<DurgStoreFormCon> guard(controller);
  connect(m_check, &QCheckBox::toggled, this, [guard, row](bool ticked) {
    if (guard) guard->setAlternative(row, ticked);
  });

  auto* fields = new QHBoxLayout;
  fields->setSpacing(8);
  fields->addStretch(1);
  // Only a required field gets the form and a validator, so of the three just "Qty" can hold up
  // the row's form. The read-only field gets no formatter, since nobody types in it.
  const auto field = [&](TextController* text, const char* labelText, const char* name, bool readOnly,
                         bool required) {
    CustomTextFormField::Options options;
    options.label = QString::fromLatin1(labelText);
    options.keyboard = KeyboardKind::number;
    options.maxLines = 1;
    options.padding = QMargins(0, 0, 0, 0);
    options.readOnly = readOnly;
    options.objectName = QString::fromLatin1(name);
    if (!readOnly) options.formatters = digitsOnly();
    if (required) {
      options.form = form;
      options.validator = [](const QString& value) -> std::optional<QString> {
        if (value.isEmpty()) return QStringLiteral("Please Enter The Qty");
        return std::nullopt;
      };
    }
    auto* widget = new CustomTextFormField(text, options);
    widget->setFixedWidth(kFieldWidth);
    fields->addWidget(widget, 0, Qt::AlignTop);
  };
  field(controller->qtyControllers[row], "Qty", "qtyField", false, true);
  field(controller->customBounceControllers[row], "Custom Bounce", "customBounceField", false, false);
  field(controller->bounceControllers[row], "Bounce", "bounceField", true, false);
  fields->addStretch(1);
  column->addLayout(fields);
  column->addWidget(divider());
  // Fills the alternative's section for the first time, so it has to come after m_alternative and
  // m_check are made.
  refresh();
}

// Serves both pickers: the flag selects which list of names is read and which controller method
// takes the choice. Labels count from one, so row 0 gives "Item 1" or "Alternative Item 1".
QWidget* InvoiceItemRow::buildPicker(bool alternative) {
  DurgStoreFormCon* c = m_controller;
  const int row = m_row;
  QPointer<DurgStoreFormCon> guard(c);
  CustomDropMenuOptions options;
  options.label = (alternative ? QStringLiteral("Alternative Item ") : QStringLiteral("Item ")) +
                  QString::number(row + 1);
  options.searchable = true;
  // The names known when the list opens: a list opened before the products came is empty.
  options.loadItems = [guard](QString) -> QCoro::Task<QVariantList> {
    co_return guard ? variants(guard->productNames) : QVariantList();
  };
  const QString chosen = alternative ? c->alternativeNames[row] : c->itemNames[row];
  // An empty name means nothing is chosen yet, and the option is then left unset rather than set
  // to an empty text.
  if (!chosen.isEmpty()) options.selectedItem = chosen;
  // Judges the name held by the controller, not the value the menu passes in. A row beyond the
  // count passes without touching the lists: with 2 items left, row 2 returns here.
  options.validator = [guard, row, alternative](const QVariant&) -> std::optional<QString> {
    if (!guard || row >= guard->itemCount()) return std::nullopt;
    const QString& name = alternative ? guard->alternativeNames[row] : guard->itemNames[row];
    if (!name.isEmpty()) return std::nullopt;
    return alternative ? QStringLiteral("Please select an alternative item")
                       : QStringLiteral("Please select an item");
  };
  options.onChanged = [guard, row, alternative](const QVariant& item) {
    if (!guard) return;
    if (alternative)
      guard->chooseAlternative(row, item.toString());
    else
      guard->chooseItem(row, item.toString());
  };
  auto* menu = new CustomDropMenu(options, c->itemRows[row]);
  menu->setObjectName(alternative ? QStringLiteral("alternativeMenu") : QStringLiteral("itemMenu"));
  return menu;
}

void InvoiceItemRow::refresh() {
  DurgStoreFormCon* c = m_controller;
  // The row widget may still be there when its entry has gone, so the index is compared with the
  // count before hasAlternative is read.
  if (!c || m_row >= c->itemCount()) return;
  const bool shown = c->hasAlternative[m_row];
  // A real change here emits toggled, so setAlternative is called once more with the value the
  // controller already holds.
  if (m_check->isChecked() != shown) m_check->setChecked(shown);
  m_alternative->rebuild(shown, [this, shown](QWidget*) { return shown ? buildPicker(true) : nullptr; });
}
