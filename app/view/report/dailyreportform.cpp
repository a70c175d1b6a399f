/*
 * Builds the form for adding or correcting a report of a doctor's visit; the controller holds the
 * data, and the widgets show it and write it back. The constructor lays out the frame and the top
 * of the card, and buildCardRest() adds the remainder from a queued call. Parts that change sit in
 * sections: signals from the controller run the rebuild methods, each of which hands its section a
 * state value and a builder for the content. Fields register with the controller's formKey and
 * leave it when their section retires the content.
 */
#include "view/report/dailyreportform.h"

#include "app_host.h"
#include "control/report/dailyreport_form_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/dialog_frame.h"
#include "model/design/doctor_suggestion.h"
#include "model/design/icon_button.h"
#include "model/design/list_messages.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/product_picker_field.h"
#include "model/design/validators.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/page_transition.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"
#include "platform/widgets/widget_care.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The companions are stored as one text, joined and split with this same string, so no single
// entry may contain it.
const QString kSeparator = QStringLiteral(", ");

// The empty text needs its own case: split() would return a list holding one empty string, which
// the menu would take for a chosen entry. "A, B" gives two entries, "" gives none.
QStringList splitList(const QString& joined) {
  return joined.isEmpty() ? QStringList() : joined.split(kSeparator);
}

// Wraps the texts as the QVariant items that the menus work with; texts() turns them back.
QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

QStringList texts(const QVariantList& items) {
  QStringList list;
  for (const QVariant& item : items) list << item.toString();
  return list;
}

// A task that is already finished, for a callback that must return one although its controller is
// gone.
QCoro::Task<> nothing() { co_return; }
QCoro::Task<QStringList> noNames() { co_return QStringList(); }

// The date picker, then the visit sequence once it has closed.
QCoro::Task<> pickFieldDate(QPointer<DailyReporFormtCon> controller, QPointer<AppHost> host) {
  // Both guards are parameters taken by value, so they live in the coroutine's own frame during
  // the wait.
  if (!controller || !host) co_return;
  co_await datePickSingle(*host, &controller->fieldate);
  // Checked again, because the controller may be deleted while the picker is open.
  if (controller) controller->dateChosen();
}

// A reload asked from inside the search field: the search text goes with the old list.
QCoro::Task<> reloadDoctors(QPointer<DailyReporFormtCon> controller) {
  if (!controller) co_return;
  co_await controller->fetchDrData();
  // The text is cleared only after the wait, and only if the controller outlived it.
  if (controller) controller->doctorSearch.clear();
}

// The doctor search of a new call, a field of the form: a new call needs a chosen doctor.
class DoctorSearch : public QWidget, public FormField {
 public:
  // Adding the field to the layout makes it a child of this widget, so the two are deleted
  // together. The constructor does not register with the form; buildDoctorSearch() does that.
  DoctorSearch(DailyReporFormtCon* controller, platform::AutocompleteField* field)
      : m_controller(controller), m_field(field) {
    setObjectName(QStringLiteral("doctorSearchField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);  // in line with the form's other fields
    column->setSpacing(4);
    column->addWidget(field);
    m_error = plainLabel(QString(), QStringLiteral("doctorSearchError"));
    fontStyleForError().applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
  }
  // Judges by the controller's chosen doctor and not by the text in the search field. A controller
  // that is gone counts as no choice. Each run sets or clears the message, so an earlier error
  // disappears once a doctor is chosen.
  bool validate() override {
    const bool chosen = m_controller && !m_controller->chosenDoctor().isEmpty();
    m_error->setText(chosen ? QString() : QStringLiteral("This Is Required"));
    platform::setShownWithParent(m_error, !chosen);
    return chosen;
  }
  platform::AutocompleteField* field() const { return m_field; }

 private:
  QPointer<DailyReporFormtCon> m_controller;
  platform::AutocompleteField* m_field;
  QLabel* m_error;
};
}  // namespace

QWidget* DailyReportForm::build(AppHost& host, platform::PageContext& context) {
  return new DailyReportForm(host, context);
}

DailyReportForm::DailyReportForm(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("dailyReportForm"));
  m_controller = pageController<DailyReporFormtCon>(host, context);
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  // Read once, for the title and the app bar. Without a controller the page is laid out as for a
  // new report, with its heading but no card.
  const bool edit = m_controller && m_controller->isEdit;
  // The frame first, the form into it: a part polished before it is moved under the page is
  // polished again with everything in it.
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  column->setSpacing(12);
  auto* scaffold = new PageScaffold(
      {.appBar =
           new MyAppBar(host, edit ? QStringLiteral("Update Report") : QStringLiteral("Add Report"), edit),
       .body = body},
      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);

  QLabel* heading = plainLabel(QStringLiteral("Complete the requirements and click 'Add'."),
                               QStringLiteral("reportHeading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(true);
  fontStyle18bold().applyTo(heading);
  column->addWidget(heading);
  if (m_controller) {
    // The card goes under the page before it is filled: each part then joins a parent that is
    // already styled, instead of the whole card taking the page's style again at once.
    auto* card = new Card;
    card->setObjectName(QStringLiteral("reportCard"));
    column->addWidget(card);
    buildCardTop(card);
    // The rest of the card, below the fold, is built two turns later, so that no turn builds and
    // polishes the whole form: the next turn deletes the page this one replaced and lays this one
    // out. The page's transition waits for the rest before it takes its picture.
    platform::setPageComplete(this, false);
    // Both queued calls have this widget as their context, so Qt drops them if the page is deleted
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Queued from a posted call: it runs on the pass after this one.
          QMetaObject::invokeMethod(this, &DailyReportForm::buildCardRest, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }
  // Added now, below the card: the later parts go into the card's own layout, so this stretch
  // stays last.
  column->addStretch(1);
}

// The section is returned without a parent; the caller adds it to a layout. Without the retire
// hook the form would still hold fields that are no longer shown, such as the response menu of a
// product that was taken off the list.
platform::Section* DailyReportForm::section(const QString& objectName) {
  auto* part = new platform::Section;
  if (!objectName.isEmpty()) part->setObjectName(objectName);
  // A content that goes takes its fields off the form at once: it is deleted only later.
  QPointer<DailyReporFormtCon> controller(m_controller);
  part->setOnRetire([controller](QWidget* old) {
    if (controller) controller->formKey.removeWithin(old);
  });
  return part;
}

// Needs a live controller, which is used here without a check; the constructor calls this only
// after testing for one.
void DailyReportForm::buildCardTop(QWidget* card) {
  DailyReporFormtCon* c = m_controller;
  FormState* form = &c->formKey;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);
  // Kept for buildCardRest(), which appends to this layout and takes over its spacing and parent
  // widget.
  m_cardColumn = column;

  // Doctor.
  column->addWidget(CustomTextLabel(QStringLiteral("Dr Name")));
  // The section must exist before rebuildDoctor(), which fills it.
  m_doctor = section();
  column->addWidget(m_doctor);
  rebuildDoctor();
  QPointer<DailyReportForm> self(this);
  QPushButton* details = CustomActionButton(
      [self] {
        if (self) self->showDoctorDetails();
      },
      QStringLiteral("Show Dr's Details"), AppColors::accent());
  details->setObjectName(QStringLiteral("showDoctorDetails"));
  column->addWidget(details, 0, Qt::AlignHCenter);
  m_detailsButton = details;
  // Sets the first visibility, since the signal connected below reports later changes only.
  refreshDetailsButton();
  // The choice affects both the details button and the buttons inside the search field, so both
  // are brought up to date.
  connect(&c->chosenDoctor, &platform::ObservableBase::changed, this, [self] {
    if (!self) return;
    self->refreshDetailsButton();
    self->rebuildDoctor();
  });
  connect(&c->doctorsLoading, &platform::ObservableBase::changed, this, [self] {
    if (self) self->rebuildDoctor();
  });

  // Field date.
  column->addWidget(CustomTextLabel(QStringLiteral("Field Date")));
  CustomTextFormField::Options date;
  date.hint = QStringLiteral("Enter the date of field");
  date.prefixIcon = AppIcons::kCalendarToday;
  // The date cannot be typed; it comes from the picker that a tap opens.
  date.readOnly = true;
  date.showCursor = false;
  // Reached by Tab like every control, it opens the picker with Space or Enter; one line, so that
  // the calendar icon sits inside its outline.
  date.maxLines = 1;
  date.form = form;
  date.objectName = QStringLiteral("fieldDateField");
  // A text of fewer than two characters counts as missing: "" and "1" fail, "10" passes. Whether
  // the text is a date is not checked here.
  date.validator = [](const QString& text) -> std::optional<QString> {
    if (text.size() < 2) return QStringLiteral("This Is Required");
    return std::nullopt;
  };
  QPointer<DailyReporFormtCon> controller(c);
  QPointer<AppHost> host(&m_host);
  date.onTap = [controller, host] {
    if (controller) platform::spawn("picking the field date", pickFieldDate(controller, host));
  };
  // The field is bound to the controller's own text, the same one that pickFieldDate() hands to
  // the picker, so the chosen date needs no copying.
  column->addWidget(new CustomTextFormField(&c->fieldate, date));
}

void DailyReportForm::buildCardRest() {
  DailyReporFormtCon* c = m_controller;
  // Nothing can be built without the controller or the card's layout, but the page must still be
  // marked complete, or its transition would wait for a part that never comes.
  if (!c || !m_cardColumn) {
    platform::setPageComplete(this, true);
    return;
  }
  const platform::StepTrace step("build the rest of the page", property("velmoraRoute").toString());
  FormState* form = &c->formKey;
  QPointer<DailyReportForm> self(this);
  QPointer<DailyReporFormtCon> controller(c);
  // Filled before it shows, then shown at once: its parts are polished in this turn, in one pass.
  auto* rest = new QWidget(m_cardColumn->parentWidget());
  rest->setObjectName(QStringLiteral("reportCardRest"));
  rest->hide();
  auto* column = new QVBoxLayout(rest);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(m_cardColumn->spacing());
  m_cardColumn->addWidget(rest);

  // Products and their responses.
  column->addWidget(CustomTextLabel(QStringLiteral("Item/s")));
  m_products = section();
  column->addWidget(m_products);
  // Filled by a direct call, from the controller's present values, so changes made before this
  // turn are taken in as well.
  rebuildProducts();
  m_responses = section();
  column->addWidget(m_responses);
  rebuildResponses();
  // Connected only now that the section exists. Choosing products runs setSelectedItems() on the
  // controller, and the change comes back through this signal to renew the response menus.
  connect(&c->selectedItems, &platform::ObservableBase::changed, this, [self] {
    if (self) self->rebuildResponses();
  });

  // Needs and the help request.
  column->addWidget(CustomTextLabel(QStringLiteral("Need a future visit with")));
  CustomDropMenuOptions needs;
  needs.items = variants(AppList::needsList());
  needs.hint = QStringLiteral("Who need in the next visit");
  needs.selectedItem = c->needsRole.text();
  needs.validator = [](const QVariant& item) { return requiredFieldValidator(item); };
  // The help section is not touched here. It follows when the controller sends its update, through
  // the connection made below.
  needs.onChanged = [controller](const QVariant& item) {
    if (controller) controller->updateNeeds(item.toString());
  };
  auto* needsMenu = new CustomDropMenu(needs, form);
  needsMenu->setObjectName(QStringLiteral("needsMenu"));
  column->addWidget(needsMenu);
  m_help = section(QStringLiteral("helpSection"));
  column->addWidget(m_help);
  rebuildHelp();

  // Made after both sections are in place, because the handler fills them. One update can concern
  // either part, so both are rebuilt, each with a state value of its own.
  connect(c, &platform::Controller::updated, this, [self] {
    if (!self) return;
    self->rebuildProducts();
    self->rebuildHelp();
  });

  // Companions.
  column->addWidget(CustomTextLabel(QStringLiteral("Visited with")));
  CustomDropMenuMultiOptions visited;
  visited.items = variants(AppList::vistedList());
  visited.hint = QStringLiteral("Visited with");
  visited.popupTitle = QStringLiteral("Who visit with you");
  visited.selectedItems = variants(splitList(c->visited.text()));
  visited.validator = [](const QVariantList& items) { return requiredFieldValidator(QVariant(items)); };
  // Stores the choice as one text: picking "A" and "B" writes "A, B", and picking nothing writes
  // "", which splitList() reads back as an empty list.
  visited.onChanged = [controller](const QVariantList& items) {
    if (controller) controller->visited.setText(texts(items).join(kSeparator));
  };
  auto* visitedMenu = new CustomDropMenuMulti(visited, form);
  visitedMenu->setObjectName(QStringLiteral("visitedMenu"));
  column->addWidget(visitedMenu);

  // Note.
  column->addWidget(CustomTextLabel(QStringLiteral("Note !")));
  QLabel* rule = plainLabel(
      QStringLiteral("*This is required if the response is negative or requires further follow-up."),
      QStringLiteral("noteRule"));
  rule->setWordWrap(true);
  rule->setContentsMargins(20, 0, 0, 0);
  TextStyle red = fontStyleDefault();
  red.color = AppColors::destructiveRed();
  red.applyTo(rule);
  column->addWidget(rule);
  CustomTextFormField::Options noteOptions;
  noteOptions.hint = QStringLiteral("Write a note about the Dr call.");
  noteOptions.maxLines = 6;
  noteOptions.form = form;
  noteOptions.objectName = QStringLiteral("noteField");
  // The controller is asked at the time of the check, so the note becomes required or optional
  // with the responses as they stand then. A text that is not empty passes either way.
  noteOptions.validator = [controller](const QString& text) -> std::optional<QString> {
    if (text.isEmpty() && controller && controller->noteRequired())
      return QStringLiteral(
          "This is required because the response is negative or requires further follow-up.");
    return std::nullopt;
  };
  column->addWidget(new CustomTextFormField(&c->note, noteOptions));

  // The button is given a task to run. If the controller is gone, nothing() supplies one that ends
  // at once.
  auto* submit = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->submitReport();
      },
      AppColors::accent(), c->isEdit ? QStringLiteral("Update") : QStringLiteral("Add"));
  submit->button()->setObjectName(QStringLiteral("submitReport"));
  column->addSpacing(10);
  column->addWidget(submit, 0, Qt::AlignHCenter);
  rest->show();
  // The last step, after the rest is shown, so that the transition's picture holds the whole form.
  platform::setPageComplete(this, true);
}

void DailyReportForm::rebuildDoctor() {
  DailyReporFormtCon* c = m_controller;
  if (!c) return;
  // A correction keeps its doctor: the name appears in a disabled field that is not given the
  // form, and no DoctorSearch is built, so the check for a chosen doctor does not apply.
  if (c->isEdit) {
    m_doctor->rebuild(QStringLiteral("correction"), [c](QWidget*) -> QWidget* {
      CustomTextFormField::Options name;
      name.enabled = false;
      name.textDirection = Qt::RightToLeft;
      name.objectName = QStringLiteral("doctorNameField");
      return new CustomTextFormField(&c->drname, name);
    });
    return;
  }
  const bool loading = c->doctorsLoading();
  const bool chosen = !c->chosenDoctor().isEmpty();
  // Loading comes first: a doctor chosen while the list loads still gives 1. A choice and no
  // choice are separate states, 2 and 3, so that the buttons in the field are replaced when a
  // doctor is chosen or cancelled.
  const int state = loading ? 1 : (chosen ? 2 : 3);
  // The search and the loading line take turns in one content, so the field keeps its state.
  m_doctor->rebuild(state, [this, loading, chosen](QWidget* shown) {
    // The box is built once, when the section has no content yet; later calls get it back and only
    // switch what it shows.
    QWidget* box = shown ? shown : buildDoctorSearch();
    // The parts are looked up by object name, so these names must match the ones given in
    // DoctorSearch and in buildDoctorSearch().
    platform::setShownWithParent(box->findChild<QWidget*>(QStringLiteral("doctorSearchField")), !loading);
    platform::setShownWithParent(box->findChild<QWidget*>(QStringLiteral("doctorLoading")), loading);
    // While loading, the search is hidden and its buttons are left as they were; the next state
    // sets them.
    if (!loading) decorateDoctorSearch(box, chosen);
    return box;
  });
}

// Builds the search and the loading line together, both in one box; rebuildDoctor() decides which
// of them is visible.
QWidget* DailyReportForm::buildDoctorSearch() {
  DailyReporFormtCon* c = m_controller;
  QPointer<DailyReporFormtCon> controller(c);
  auto* field = new platform::AutocompleteField(&c->doctorSearch);
  field->setHint(QStringLiteral("Doctor or Pharmacy Name"));
  field->setAlignment(Qt::AlignCenter);
  // The query is taken by value, so that it lives in the coroutine's frame while the suggestions
  // are awaited.
  field->setRowSource([controller](QString query) -> QCoro::Task<platform::SharedRows> {
    if (!controller) co_return platform::rowsOf({});
    co_return co_await controller->doctorSuggestions(query);
  });
  // The suggestions are the cached doctors themselves, read in place.
  field->setItemView(platform::reading<DrnameForTest>(
      [](const DrnameForTest& doctor) { return doctorSuggestionTile(doctor); }));
  // A doctor without a survey name gets an empty label.
  field->setItemLabel(platform::reading<DrnameForTest>(
      [](const DrnameForTest& doctor) { return doctor.surveyName.value_or(QString()); }));
  field->setWaitingView([] { return new WaitingIndicator(30); });
  QPointer<platform::AutocompleteField> fieldGuard(field);
  // The controller's offerReload flag is read when the view is made: while it is set, an empty
  // result offers to reload the list, otherwise to add a new doctor. Either button closes the
  // suggestions before it starts its task.
  field->setEmptyView([controller, fieldGuard](const QString& query) -> QWidget* {
    if (!controller) return nullptr;
    if (controller->offerReload)
      return messageBlock(QStringLiteral("No results found for \"") + query + QStringLiteral("\""),
                          QStringLiteral("Reload Doctor's List"), [controller, fieldGuard] {
                            if (fieldGuard) fieldGuard->closeSuggestions();
                            // Calls fetchDrData() directly and not reloadDoctors(), so the search
                            // text is not cleared here and the user can go on with the same name.
                            if (controller)
                              platform::spawn("reloading the doctors", controller->fetchDrData());
                          });
    return messageBlock(QStringLiteral("No results found. Please add new doctors below."),
                        QStringLiteral("Add new Doctor"), [controller, fieldGuard] {
                          if (fieldGuard) fieldGuard->closeSuggestions();
                          if (controller) platform::spawn("adding a doctor", controller->insertNewDoctro());
                        });
  });
  // The signal carries a QVariant; reading() wraps the callback so that it receives the doctor
  // inside.
  const std::function<void(const QVariant&)> choose =
      platform::reading<DrnameForTest>([controller](const DrnameForTest& doctor) {
        if (controller) controller->chooseDoctor(doctor);
      });
  connect(field, &platform::AutocompleteField::chosen, this, choose);
  auto* search = new DoctorSearch(c, field);
  // DoctorSearch is both a widget and a form field, hence the same pointer twice. It is registered
  // by hand, while the other fields get the form through their options or constructor.
  c->formKey.add(search, search);

  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(search);
  column->addWidget(
      loadingBlock(QStringLiteral("Doctors' list loading..."), QStringLiteral("doctorLoading"), 25, 8));
  return box;
}

// Puts the buttons for the present state into a field that is used again and again, so both ends
// must be set on every call.
void DailyReportForm::decorateDoctorSearch(QWidget* box, bool chosen) {
  QPointer<DailyReporFormtCon> controller(m_controller);
  platform::AutocompleteField* field = box->findChild<platform::AutocompleteField*>();
  QToolButton* prefix =
      chosen ? iconButton(AppIcons::kEditNote, 22, AppColors::accent(), QStringLiteral("doctorUpdateButton"),
                          QStringLiteral("Update the doctor"))
             : iconButton(AppIcons::kRefresh, 22, AppColors::accent(), QStringLiteral("doctorReloadButton"),
                          QStringLiteral("Reload the doctors"));
  // The button keeps the meaning it was made with: chosen is captured by value, so a change of
  // state needs a new button and not just a new icon.
  connect(prefix, &QToolButton::clicked, this, [controller, chosen] {
    if (!controller) return;
    if (chosen)
      platform::spawn("updating the doctor", controller->openDoctorUpdate());
    else
      platform::spawn("reloading the doctors", reloadDoctors(controller));
  });
  field->setPrefix(prefix);
  // Only a chosen doctor can be cancelled. Otherwise the suffix is set to null, so that no cancel
  // button is left over from an earlier choice.
  if (chosen) {
    QToolButton* cancel =
        iconButton(AppIcons::kCancel, 25, QColor(0x9E, 0x9E, 0x9E), QStringLiteral("doctorCancelButton"),
                   QStringLiteral("Cancel the doctor"));
    connect(cancel, &QToolButton::clicked, this, [controller] {
      if (controller) controller->cancelDoctor();
    });
    field->setSuffix(cancel);
  } else {
    field->setSuffix(nullptr);
  }
}

void DailyReportForm::refreshDetailsButton() {
  // The button may be asked for before it exists or after the controller is gone; in both cases
  // nothing changes.
  if (m_detailsButton && m_controller)
    platform::setShownWithParent(m_detailsButton, !m_controller->chosenDoctor().isEmpty());
}

void DailyReportForm::showDoctorDetails() {
  DailyReporFormtCon* c = m_controller;
  platform::Router* router = m_host.router();
  // Tested before the frame is created, since without a router nothing would show it or take it
  // over.
  if (!c || !router) return;
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  frame->setObjectName(QStringLiteral("doctorDetails"));
  QLabel* title = dialogLabel(c->drname.text(), QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);
  // The values are read once, when the dialog opens. Each label ends in a space because label and
  // value are simply joined: "Zone: " and "North" become "Zone: North". An empty value still gets
  // its line, with the label alone.
  const QList<std::pair<QString, QString>> lines{{QStringLiteral("Class: "), c->drClass.text()},
                                                 {QStringLiteral("Speciality: "), c->speciality.text()},
                                                 {QStringLiteral("Pharmacy: "), c->pharmacy.text()},
                                                 {QStringLiteral("Zone: "), c->zone.text()},
                                                 {QStringLiteral("Region: "), c->region.text()}};
  for (const auto& [label, value] : lines) {
    QLabel* line = plainLabel(label + value, QStringLiteral("doctorDetail"));
    line->setWordWrap(true);
    fontStyleDefault().applyTo(line);
    frame->body()->addWidget(line);
  }
  router->showDialog(frame, {true, c->drname.text()});
}

void DailyReportForm::rebuildProducts() {
  DailyReporFormtCon* c = m_controller;
  if (!c) return;
  // Loading wins over the other flag. After a reload the state is 2 and not 1, so the selector is
  // built anew over the fresh products.
  const int state = c->itemsLoading ? 0 : (c->itemsReloaded ? 2 : 1);
  m_products->rebuild(state, [this, c](QWidget*) -> QWidget* {
    if (c->itemsLoading)
      return loadingBlock(QStringLiteral("Loading items..."), QStringLiteral("itemsLoading"), 25, 20);
    return buildProducts();
  });
}

QWidget* DailyReportForm::buildProducts() {
  DailyReporFormtCon* c = m_controller;
  QPointer<DailyReporFormtCon> controller(c);
  ProductPickerFieldOptions products;
  products.hint = QStringLiteral("Choose the item from list");
  // Both branches must give the same task type, so noNames() stands in with an empty list when the
  // controller is gone.
  products.load = [controller](QString search) {
    return controller ? controller->loadDataFromBox(std::move(search)) : noNames();
  };
  // The current choice, so that a rebuilt selector shows what was chosen.
  products.selected = c->selectedItems();
  products.validator = [](const QVariantList& items) { return requiredSelectionValidator(QVariant(items)); };
  // Only the controller is told. The response menus follow through the changed signal of
  // selectedItems, connected in buildCardRest().
  products.onChanged = [controller](const QStringList& names) {
    if (controller) controller->setSelectedItems(names);
  };
  // Passed as a callback, so that the picker reads the flag as it is when it asks and not as it
  // was when the field was built.
  products.reloaded = [controller] { return controller && controller->itemsReloaded; };
  products.reload = [controller] {
    if (controller) platform::spawn("reloading the products", controller->fetchItemsAndStoreBox());
  };
  CustomDropMenuMulti* menu = productPickerField(products, &c->formKey);
  menu->setObjectName(QStringLiteral("itemsMenu"));
  return menu;
}

void DailyReportForm::rebuildResponses() {
  DailyReporFormtCon* c = m_controller;
  if (!c) return;
  // One menu per chosen product: rebuilt when the choice changes, not when a response does (the
  // menu shows its own).
  m_responses->rebuild(c->selectedItems(), [this](QWidget*) { return buildResponses(); });
}

QWidget* DailyReportForm::buildResponses() {
  DailyReporFormtCon* c = m_controller;
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QPointer<DailyReporFormtCon> controller(c);
  // Copies of both lists, so the loop works on one fixed state of the controller.
  const QStringList products = c->selectedItems();
  const QStringList answers = c->itemResponses();
  for (int i = 0; i < products.size(); ++i) {
    const QString product = products[i];
    // There may be fewer answers than products: with three products and one answer, the second and
    // third get an empty one.
    const QString answer = i < answers.size() ? answers[i] : QString();
    column->addWidget(CustomTextLabel(QStringLiteral("Response for ") + product));
    CustomDropMenuOptions response;
    response.items = variants(AppList::responseList());
    response.hint = answer.isEmpty() ? QStringLiteral("Select response for ") + product : QString();
    // Left unset without an answer, so that the menu shows its hint and not an empty choice.
    if (!answer.isEmpty()) response.selectedItem = answer;
    // The controller holds the responses; the menu only shows the one it was built with.
    response.validator = [controller, product](const QVariant&) -> std::optional<QString> {
      if (!controller) return std::nullopt;
      // Looked up anew at each check. With products A and B and the answers "x" and "", the check
      // for B finds position 1 and an empty answer, and fails. A product that is no longer chosen
      // gives -1 and fails too.
      const qsizetype at = controller->selectedItems().indexOf(product);
      const QStringList answers = controller->itemResponses();
      if (at < 0 || at >= answers.size() || answers[at].isEmpty())
        return QStringLiteral("Please select a response");
      return std::nullopt;
    };
    // Found by product, not by position: the product may have moved since this was built.
    response.onChanged = [controller, product](const QVariant& item) {
      if (!controller) return;
      const qsizetype at = controller->selectedItems().indexOf(product);
      // A product that is no longer chosen is skipped. A cleared menu passes an invalid item,
      // which is stored as an empty text, and the validator above counts that as no answer.
      if (at >= 0) controller->setResponse(int(at), item.isValid() ? item.toString() : QString());
    };
    auto* menu = new CustomDropMenu(response, &c->formKey);
    menu->setObjectName(QStringLiteral("responseMenu"));
    // All response menus share one object name, so these properties tell them apart. The position
    // is the one at build time; the callbacks above do not rely on it.
    menu->setProperty("position", i);
    menu->setProperty("product", product);
    column->addWidget(menu);
  }
  return box;
}

void DailyReportForm::rebuildHelp() {
  DailyReporFormtCon* c = m_controller;
  if (!c) return;
  const QString role = c->needsRole.text();
  // No help is asked for while the need is unchanged, when no role is set, or when the role is
  // "None".
  const bool shown = !c->needsUnchanged && !role.isEmpty() && role != QLatin1String("None");
  // The role itself is the state, so going from one role to another builds the fields anew for the
  // new one. All the hidden cases share the empty state, for which the builder returns no content.
  m_help->rebuild(shown ? role : QString(),
                  [this, shown, role](QWidget*) { return shown ? buildHelp(role) : nullptr; });
}

// Made for one role, which the callbacks capture by value; the title, the list of leaders and the
// error text all depend on it.
QWidget* DailyReportForm::buildHelp(const QString& role) {
  DailyReporFormtCon* c = m_controller;
  QPointer<DailyReporFormtCon> controller(c);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(CustomTextLabel(QStringLiteral("Which ") + role + QStringLiteral(" do you need?")));

  CustomDropMenuOptions leader;
  leader.hint = QStringLiteral("choose from the list");
  leader.searchable = true;
  // The role goes along with the search text, so the controller can limit the list to it. A
  // controller that is gone gives an empty list.
  leader.loadItems = [controller, role](QString search) -> QCoro::Task<QVariantList> {
    QVariantList none;
    if (!controller) co_return none;
    co_return co_await controller->getLeaderList(search, role);
  };
  // Each item is a map; its "name" serves as the label, and the row below also shows its "zone".
  leader.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("name")).toString();
  };
  leader.itemView = [](const QVariant& item, bool selected) -> QWidget* {
    const QVariantMap map = item.toMap();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("leaderRow"));
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(10, 6, 10, 6);
    lines->setSpacing(2);
    QLabel* name = plainLabel(map.value(QStringLiteral("name")).toString(), QStringLiteral("leaderName"));
    fontStyleDefaultBold().applyTo(name);
    QLabel* zone = plainLabel(map.value(QStringLiteral("zone")).toString(), QStringLiteral("leaderZone"));
    fontStyleDefault().applyTo(zone);
    lines->addWidget(name);
    lines->addWidget(zone);
    if (selected) {
      // A plain child widget does not paint its palette's window colour unless this is switched
      // on, so the highlight needs both settings.
      row->setAutoFillBackground(true);
      QPalette palette = row->palette();
      palette.setColor(QPalette::Window, AppColors::accent());
      row->setPalette(palette);
    }
    return row;
  };
  // Tests the leader id held by the controller and not the menu's own item, so a choice counts
  // only once chooseLeader() has set that id.
  leader.validator = [controller, role](const QVariant&) -> std::optional<QString> {
    if (controller && controller->leaderId.isEmpty()) return QStringLiteral("Please select a ") + role;
    return std::nullopt;
  };
  // The whole map is handed over. An invalid item turns into an empty map, so chooseLeader() must
  // cope with one.
  leader.onChanged = [controller](const QVariant& item) {
    if (controller) controller->chooseLeader(item.toMap());
  };
  auto* leaderMenu = new CustomDropMenu(leader, &c->formKey);
  leaderMenu->setObjectName(QStringLiteral("leaderMenu"));
  column->addWidget(leaderMenu);

  column->addWidget(CustomTextLabel(QStringLiteral("Describe the problem")));
  CustomTextFormField::Options issue;
  issue.maxLines = 3;
  // Part of the form only while a role is shown: the retire hook set in section() takes this field
  // off with the rest of the content, so a hidden description is no longer required.
  issue.form = &c->formKey;
  issue.objectName = QStringLiteral("issueField");
  issue.validator = [](const QString& text) -> std::optional<QString> {
    if (text.isEmpty()) return QStringLiteral("Please provide the issue.");
    return std::nullopt;
  };
  // Bound to the controller's text, which outlives this box, so the description does not depend on
  // the widget that is replaced with the role.
  column->addWidget(new CustomTextFormField(&c->issueDescription, issue));
  return box;
}
