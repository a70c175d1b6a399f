/*
 * Builds the inputs of a doctor form and ties them to the text controllers that hold the form's
 * values as plain text. The drop menus take their first selection when they are built and
 * afterwards write each change back to their target, while the region field works directly on its
 * controller's text and follows that controller's updates. Every input is handed the FormState, so
 * the form can check them together. The statuses help stands apart from the form: its button and
 * dialog reach the host through a weak pointer.
 */
#include "view/survey/doctor_form_fields.h"

#include "app_host.h"
#include "control/survey/doctor_form_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_frame.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/validators.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/router.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Used by daysOff() both to split the stored text and to join the chosen days, so the two
// directions agree. A day whose own name held ", " would come back as two items.
const QString kSeparator = QStringLiteral(", ");
constexpr char16_t kArrowDownward = 0xE5DB;  // arrow_downward

// The drop menus take their items as QVariants; the order of the texts is the order offered.
QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

// A region of the options: bold and centred, with a line under it.
QWidget* regionRow(const RegionModel& region) {
  auto* row = new QWidget;
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(6);
  // A region without a name gives an empty label, since reading the empty optional directly would
  // be undefined.
  QLabel* name = plainLabel(region.surveyRegion.value_or(QString()), QStringLiteral("regionOption"));
  name->setAlignment(Qt::AlignCenter);
  fontStyleDefaultBold().applyTo(name);
  column->addWidget(name);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 90);"));
  column->addWidget(divider);
  return row;
}
}  // namespace

// Finds the description by comparing the whole text with each name, letter case included, so
// "Trial" is found while "trial" or "Trial " gets the fallback text.
QString getStatusDescription(const QString& status) {
  // Built on the first call and kept for the later ones.
  static const QList<QPair<QString, QString>> descriptions{
      {QStringLiteral("Loyal"),
       QStringLiteral(
           "Loyal: Doctors who share their experiences and help other customers maximize the value "
           "of your product or service.")},
      {QStringLiteral("Extended Use"), QStringLiteral("Extended Use: Doctors who use multiple products.")},
      {QStringLiteral("User"), QStringLiteral("User: Doctors who use a single product.")},
      {QStringLiteral("Trial"), QStringLiteral("Trial: Doctors who are using the product on a trial basis.")},
      {QStringLiteral("Back to Use"),
       QStringLiteral("Back to Use: Doctor who prescribed products but he stop for any reason")},
      {QStringLiteral("Not prescribed"),
       QStringLiteral("Not prescribed: Doctors who have not yet prescribed the product.")},
  };
  for (const auto& [name, description] : descriptions)
    if (name == status) return description;
  return QStringLiteral("No description available.");
}

void showStatusesHelp(AppHost& host) {
  platform::Router* router = host.router();
  // Leaves before the frame is created, because without a router nothing would show it or take it
  // over.
  if (!router) return;
  auto* frame = new DialogFrame(host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("statusesHelp"));
  QLabel* title = dialogLabel(QStringLiteral("Dr's Status"), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* intro = plainLabel(QStringLiteral("Here are the different statuses for the doctor:"),
                             QStringLiteral("statusesIntro"));
  intro->setAlignment(Qt::AlignCenter);
  intro->setWordWrap(true);
  fontStyle15Grey().applyTo(intro);
  column->addWidget(intro);
  // The boxes follow the order of AppList::drStatus(), not that of the descriptions. A status
  // added there without an entry in getStatusDescription() still gets a box, with the fallback
  // text in it.
  for (const QString& status : AppList::drStatus()) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("statusDescription"));
    // The selector names the box because a style sheet also reaches child widgets and QLabel is
    // itself a QFrame: a bare "QFrame" rule would draw a second border around the text.
    box->setStyleSheet(
        QStringLiteral("QFrame#statusDescription { border: 1px solid rgba(128, 128, 128, 110);"
                       " border-radius: 8px; }"));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(10, 8, 10, 8);
    QLabel* text = plainLabel(getStatusDescription(status));
    text->setWordWrap(true);
    fontStyleDefault().applyTo(text);
    inside->addWidget(text);
    column->addWidget(box);
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The content takes the width of the viewport, which makes the word-wrapped labels break their
  // lines there; with the horizontal bar off, wider content could not be scrolled to.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  // Measured once all the boxes are in the column. Short content asks for just its own height, so
  // a hint of 250 gives 250, while a hint of 500 gives 360 and the rest may need scrolling.
  scroll->setMinimumHeight(qMin(360, content->sizeHint().height()));
  frame->body()->addWidget(scroll, 1);

  // The button's callback runs later, when the host may be gone; a captured reference could not
  // tell, the QPointer turns null.
  const QPointer<AppHost> guard(&host);
  QPushButton* close = CustomActionButton(
      [guard] {
        if (guard) closeDialogAction(*guard);
      },
      QStringLiteral("Close"), AppColors::accent());
  close->setObjectName(QStringLiteral("closeStatusesHelp"));
  frame->body()->addWidget(close, 0, Qt::AlignHCenter);
  router->showDialog(frame, {true, QStringLiteral("Dr's Status")});
}

QAbstractButton* statusesHelpButton(AppHost& host) {
  QToolButton* button = iconButton(AppIcons::kHelp, 22, AppColors::accent(),
                                   QStringLiteral("statusesHelpButton"), QStringLiteral("Dr's Status"));
  const QPointer<AppHost> guard(&host);
  // With the button as context, the connection ends when the button is destroyed.
  QObject::connect(button, &QToolButton::clicked, button, [guard] {
    if (guard) showStatusesHelp(*guard);
  });
  return button;
}

// ---- the region field -------------------------------------------------------------------------

RegionField::RegionField(DoctorFormCon* controller, const QString& hint, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_hint(hint) {
  setObjectName(QStringLiteral("regionField"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  m_body = new platform::Section;
  column->addWidget(m_body);
  // The error label sits beside the section, not inside it, so swapping the spinner for the editor
  // leaves a message from validate() in place.
  m_error = plainLabel(QString(), QStringLiteral("regionError"));
  m_error->setContentsMargins(20, 0, 20, 0);
  fontStyleForError().applyTo(m_error);
  m_error->hide();
  column->addWidget(m_error);
  if (controller) connect(controller, &platform::Controller::updated, this, &RegionField::refresh);
  // The signal reports only later changes, so the first content is built here. It needs m_body,
  // which is why this comes last.
  refresh();
}

void RegionField::refresh() {
  // Without a controller this counts as not loading, and buildEditor() then returns null, so the
  // field has no content.
  const bool loading = m_controller && m_controller->regionsLoading;
  m_body->rebuild(loading, [this, loading](QWidget*) -> QWidget* {
    if (!loading) return buildEditor();
    auto* waiting = new WaitingIndicator(25);
    waiting->setObjectName(QStringLiteral("regionLoading"));
    return waiting;
  });
}

QWidget* RegionField::buildEditor() {
  if (!m_controller) return nullptr;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(20, 0, 20, 0);
  // The field is given the address of the controller's own text, so typed characters land where
  // validate() reads them, with no choice from the list needed. The controller therefore has to
  // stay alive while the field uses that text.
  auto* field = new platform::AutocompleteField(&m_controller->region);
  field->setObjectName(QStringLiteral("regionEditor"));
  field->setHint(m_hint);
  field->setListHeading(QStringLiteral("Do you mean?"));
  // It reads as the form's other text fields.
  fontStyle16TextField().applyTo(field->editor());
  // As every text field of the forms, it never takes the character "&".
  field->editor()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^&]*")), field->editor()));
  const QPointer<DoctorFormCon> controller(m_controller);
  // The body never awaits, so the search is finished when the call returns. If an await were
  // added, the coroutine would go on reading `controller` from the lambda object, which would then
  // have to outlive it.
  field->setSource([controller](QString query) -> QCoro::Task<QVariantList> {
    QList<RegionModel> matches;
    // An empty query offers nothing rather than every region, and regions without a name are
    // skipped. For a region "North", the query "or" matches in the middle of the word, while "no"
    // does not because of its small n.
    if (controller && !query.isEmpty())
      for (const RegionModel& region : std::as_const(controller->regions))
        if (region.surveyRegion && region.surveyRegion->contains(query, Qt::CaseSensitive)) matches << region;
    co_return platform::itemsOf(matches);
  });
  field->setItemView(platform::reading<RegionModel>(regionRow));
  field->setItemLabel(platform::reading<RegionModel>(
      [](const RegionModel& region) { return region.surveyRegion.value_or(QString()); }));
  // No region matches: nothing is offered, the panel closes.
  const QPointer<platform::AutocompleteField> fieldGuard(field);
  field->setEmptyView([fieldGuard](const QString&) -> QWidget* {
    // The view is being asked for by the panel at this moment, so closing waits for the next turn
    // of the event loop. With the field as context, the call is dropped if the field is destroyed
    // first.
    QTimer::singleShot(0, fieldGuard, [fieldGuard] {
      if (fieldGuard) fieldGuard->closeSuggestions();
    });
    // The caller still expects a widget, so an empty one stands in until the panel closes.
    return new QWidget;
  });
  const std::function<void(const QVariant&)> choose =
      platform::reading<RegionModel>([controller](const RegionModel& region) {
        if (!controller) return;
        // The text is set before update(), so whatever rebuilds on the update already reads the
        // chosen region.
        controller->region.setText(region.surveyRegion.value_or(QString()));
        controller->update();
      });
  connect(field, &platform::AutocompleteField::chosen, this, choose);
  // Null until the first editor is built, which is after the regions load if they were loading at
  // construction, and null again once that editor is destroyed.
  m_editor = field;
  column->addWidget(field);
  return box;
}

// Checks the controller's text rather than the editor, so it also gives an answer while the
// spinner is shown. A missing controller counts as empty text. The message changes only here, so
// typing does not clear an error; the next call does.
bool RegionField::validate() {
  const std::optional<QString> message =
      requiredTextValidator(m_controller ? m_controller->region.text() : QString());
  m_error->setText(message.value_or(QString()));
  m_error->setVisible(message.has_value());
  return !message;
}

// ---- the form's inputs ------------------------------------------------------------------------

void DoctorFormBuilder::text(const QString& label, TextController* target, const QString& hint, bool required,
                             const QString& objectName, std::function<void()> onDone) {
  m_column->addWidget(CustomTextLabel(label));
  CustomTextFormField::Options options;
  options.hint = hint;
  options.maxLines = 1;
  options.form = m_form;
  options.objectName = objectName;
  options.onDone = std::move(onDone);
  // An optional field keeps the validator that Options starts with, as none is set for it here.
  if (required) options.validator = [](const QString& text) { return requiredTextValidator(text); };
  m_column->addWidget(new CustomTextFormField(target, options));
}

void DoctorFormBuilder::choice(const Choice& choice, TextController* target) {
  m_column->addWidget(CustomTextLabel(choice.label));
  CustomDropMenuOptions options;
  options.items = variants(choice.items);
  options.hint = choice.hint;
  options.searchable = choice.searchable;
  // An empty stored text counts as nothing chosen, so the menu gets no selected item instead of an
  // empty one.
  if (choice.chosen && !choice.chosen->isEmpty()) options.selectedItem = *choice.chosen;
  options.prefixButton = choice.prefixButton;
  // Both branches set a validator: the flag picks which check runs, not whether there is one.
  if (choice.selectionRequired)
    options.validator = [](const QVariant& item) { return requiredSelectionValidator(item); };
  else
    options.validator = [](const QVariant& item) { return requiredFieldValidator(item); };
  // The menu's callback may run after the controller is destroyed; the change is then dropped.
  const QPointer<TextController> guard(target);
  options.onChanged = [guard](const QVariant& item) {
    if (guard) guard->setText(item.toString());
  };
  auto* menu = new CustomDropMenu(options, m_form);
  menu->setObjectName(choice.objectName);
  m_column->addWidget(menu);
}

void DoctorFormBuilder::daysOff(const QString& label, const QString& hint, const QString& popupTitle,
                                TextController* target, bool valueRequired, const QString& objectName) {
  m_column->addWidget(CustomTextLabel(label));
  CustomDropMenuMultiOptions options;
  options.items = variants(AppList::dayOff());
  options.hint = hint;
  options.popupTitle = popupTitle;
  // Read immediately, so `target` must not be null here; the guard further down covers only its
  // later destruction.
  const QString joined = target->text();
  // "A, B" becomes the two items "A" and "B". The empty text is handled apart because split()
  // would turn it into a list with one empty string, which would count as a chosen day.
  options.selectedItems = variants(joined.isEmpty() ? QStringList() : joined.split(kSeparator));
  if (valueRequired)
    options.validator = [](const QVariantList& items) { return requiredValueValidator(QVariant(items)); };
  else
    options.validator = [](const QVariantList& items) { return requiredSelectionValidator(QVariant(items)); };
  const QPointer<TextController> guard(target);
  // Each change rewrites the whole text from the current selection. Clearing it stores "", which a
  // later daysOff() reads back as no days chosen.
  options.onChanged = [guard](const QVariantList& items) {
    QStringList days;
    for (const QVariant& item : items) days << item.toString();
    if (guard) guard->setText(days.join(kSeparator));
  };
  auto* menu = new CustomDropMenuMulti(options, m_form);
  menu->setObjectName(objectName);
  m_column->addWidget(menu);
}

void DoctorFormBuilder::region(const QString& label, DoctorFormCon* controller, const QString& hint) {
  m_column->addWidget(CustomTextLabel(label));
  auto* field = new RegionField(controller, hint);
  // RegionField is both a widget and a FormField, so the same object serves for both arguments.
  // The other inputs receive m_form when they are constructed; this one has to be added by hand
  // for the form to call its validate().
  m_form->add(field, field);
  m_column->addWidget(field);
}

QWidget* doctorFormBody(const QString& heading, const std::function<void(QVBoxLayout* card)>& fill) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  column->setSpacing(8);
  QLabel* title = plainLabel(heading, QStringLiteral("formHeading"));
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  fontStyle18bold().applyTo(title);
  column->addWidget(title);
  auto* arrow = new QLabel(AppIcons::glyph(kArrowDownward));
  arrow->setObjectName(QStringLiteral("formArrow"));
  // The glyph is a code point of the icon font, so the label needs that font for the arrow to
  // appear.
  arrow->setFont(AppIcons::font(30));
  arrow->setAlignment(Qt::AlignCenter);
  column->addWidget(arrow);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("doctorFormCard"));
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(10, 10, 10, 20);
  inside->setSpacing(8);
  // Runs before this function returns, so the callback may capture the caller's locals by
  // reference. It must not be empty, as calling an empty std::function throws.
  fill(inside);
  column->addWidget(card);
  // Takes up the spare height, which keeps the heading and the card together at the top on a tall
  // page.
  column->addStretch(1);
  return body;
}
