/*
 * Lays out the vacation request form over the text controllers and lists of a VacationInsertCon.
 * Input goes straight into that controller, whose methods work out the dates; its updated signal
 * then comes back to rebuildEnd, which shows or removes the end date. The fields and menus that
 * can be filled in share the controller's formKey, each with its own validator. The submit button
 * passes no values along, because addVacation finds them in the controller.
 */
#include "view/vacation/vacation_insert.h"

#include "app_host.h"
#include "control/vacation/vacation_insert_con.h"
#include "model/constant/applist.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kHint = QStringLiteral("How Many Day(s)");
const QColor kChosen(0xE0, 0xE0, 0xE0);

// These two finish at once with nothing, so a callback whose controller is gone can still return a
// task to await.
QCoro::Task<> nothing() { co_return; }
QCoro::Task<QVariantList> noLeaders() { co_return QVariantList(); }

// A leader in the picker: the position, the name in bold, the zone below.
QWidget* leaderRow(const QVariant& item, bool selected) {
  const QVariantMap leader = item.toMap();
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("leaderRow"));
  auto* lines = new QVBoxLayout(row);
  lines->setContentsMargins(10, 6, 10, 6);
  lines->setSpacing(2);
  QLabel* position =
      plainLabel(leader.value(QStringLiteral("position")).toString(), QStringLiteral("leaderPosition"));
  QLabel* name = plainLabel(leader.value(QStringLiteral("name")).toString(), QStringLiteral("leaderName"));
  fontStyle15Bold().applyTo(name);
  QLabel* zone = plainLabel(leader.value(QStringLiteral("zone")).toString(), QStringLiteral("leaderZone"));
  lines->addWidget(position);
  lines->addWidget(name);
  lines->addWidget(zone);
  if (selected) {
    // A plain child widget does not paint its background by itself; without this the palette
    // colour set below would not show.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, kChosen);
    row->setPalette(palette);
  }
  return row;
}
}  // namespace

QWidget* VacationInsert::build(AppHost& host, platform::PageContext& context) {
  return new VacationInsert(host, context);
}

VacationInsert::VacationInsert(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("vacationInsert"));
  m_controller = pageController<VacationInsertCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  // Without a controller the page keeps its frame but has no form, and m_end stays null, which
  // rebuildEnd checks for.
  if (m_controller) column->addWidget(buildForm());
  column->addStretch(1);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("New Vacation"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &VacationInsert::rebuildEnd);
  // Has to follow buildForm, which creates the section filled here. The call covers a controller
  // that already holds an end date when the page opens.
  rebuildEnd();
}

// Each callback below holds a guarded pointer and checks it, since fields, menus and running tasks
// may call back after the controller is gone. The fields themselves are bound to the controller's
// own text objects, so there is no copying step between form and controller.
QWidget* VacationInsert::buildForm() {
  VacationInsertCon* c = m_controller;
  FormState* form = &c->formKey;
  const QPointer<VacationInsertCon> controller(c);
  const QPointer<AppHost> host(&m_host);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("vacationCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 20);
  column->setSpacing(8);

  column->addWidget(CustomTextLabel(QStringLiteral("Day/s")));
  CustomTextFormField::Options days;
  days.hint = kHint;
  days.keyboard = KeyboardKind::number;
  days.formatters = Formatters{std::make_shared<ArabicToWesternNumberFormatter>()};
  days.form = form;
  days.objectName = QStringLiteral("vacationDaysField");
  days.validator = &requiredTextValidator;
  // A tap into the days field clears the dates before a new number is typed, so an end worked out
  // from the old number does not stay on show.
  days.onTap = [controller] {
    if (controller) controller->clearDates();
  };
  // Typed after the start, the days move the end with them.
  days.onChanged = [controller](const QString&) {
    if (controller) controller->followTypedDates();
  };
  column->addWidget(new CustomTextFormField(&c->days, days));

  column->addWidget(CustomTextLabel(QStringLiteral("Vacation Start Date")));
  CustomTextFormField::Options start;
  start.hint = kHint;
  start.prefixIcon = AppIcons::kCalendarToday;
  start.maxLines = 1;
  start.form = form;
  start.objectName = QStringLiteral("vacationStartField");
  // A start typed by hand counts once it reads as a date; until then the field says so.
  start.validator = [](const QString& text) -> std::optional<QString> {
    if (!VacationInsertCon::startDate(text)) return QStringLiteral("This is required");
    return std::nullopt;
  };
  start.onChanged = [controller](const QString&) {
    if (controller) controller->followTypedDates();
  };
  start.pickerKeys = true;
  start.onTap = [controller, host] {
    if (!controller || !host) return;
    // The coroutine takes its pointers as parameters, which are copied into its frame. As captures
    // they would live in this lambda object, which is destroyed when onTap returns while the date
    // picker is still open.
    auto pick = [](QPointer<VacationInsertCon> c, QPointer<AppHost> h) -> QCoro::Task<> {
      co_await datePickSingle(*h, &c->from);
      // The picker may stay open for long, so the controller is checked again after the wait,
      // before the end date is worked out from the picked start.
      if (c) c->showEndVacation();
    };
    platform::spawn("picking the vacation's start", pick(controller, host));
  };
  column->addWidget(new CustomTextFormField(&c->from, start));

  // An empty place kept between the start date and the reason, so that the end date can come and
  // go without moving the other fields in the layout.
  m_end = new platform::Section;
  column->addWidget(m_end);

  column->addWidget(CustomTextLabel(QStringLiteral("Reason of vacation")));
  CustomDropMenuOptions reason;
  for (const QString& entry : AppList::vacationReasonList()) reason.items.append(entry);
  reason.hint = QStringLiteral("What is the reason for the vacation?");
  reason.validator = [controller](const QVariant& chosen) -> std::optional<QString> {
    // Both the menu's choice and the controller's reason text must be present. The text is what
    // onChanged below writes, so a choice that never reached the controller does not pass.
    if (!chosen.isValid() || chosen.isNull() || !controller || controller->reason.text().isEmpty())
      return QStringLiteral("This is required");
    return std::nullopt;
  };
  reason.onChanged = [controller](const QVariant& chosen) {
    if (controller) controller->reason.setText(chosen.toString());
  };
  auto* reasons = new CustomDropMenu(reason, form);
  reasons->setObjectName(QStringLiteral("vacationReasonMenu"));
  column->addWidget(reasons);

  column->addWidget(CustomTextLabel(QStringLiteral("Please select a leader for your team.")));
  CustomDropMenuMultiOptions leaders;
  leaders.hint = QStringLiteral("Choose from the list");
  leaders.searchable = true;
  leaders.loadItems = [controller](QString search) {
    return controller ? controller->getLeaderList(std::move(search)) : noLeaders();
  };
  leaders.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("name")).toString();
  };
  leaders.itemView = &leaderRow;
  leaders.validator = [](const QVariantList& chosen) -> std::optional<QString> {
    if (chosen.isEmpty()) return QStringLiteral("Please select from the list");
    return std::nullopt;
  };
  leaders.onChanged = [controller](const QVariantList& chosen) {
    if (!controller) return;
    // The menu reports the whole selection each time, so the list is replaced, not added to. With
    // leaders 4 and 9 chosen and then 4 removed, the second call brings only 9 and leaves just "9"
    // here; without the clear it would hold "4", "9", "9".
    controller->leaders.clear();
    for (const QVariant& leader : chosen)
      controller->leaders << leader.toMap().value(QStringLiteral("id")).toString();
  };
  auto* leaderMenu = new CustomDropMenuMulti(leaders, form);
  leaderMenu->setObjectName(QStringLiteral("vacationLeadersMenu"));
  column->addWidget(leaderMenu);

  auto* add = new ButtonDownload(
      m_host,
      [controller]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return controller->addVacation();
      },
      AppColors::accent(), QStringLiteral("Add New Vacation"));
  add->button()->setObjectName(QStringLiteral("submitVacation"));
  column->addSpacing(10);
  column->addWidget(add, 0, Qt::AlignHCenter);
  return card;
}

// Runs on each update of the controller. The end date's text serves as the key and also decides
// the content: empty text gives no widget at all, so label and field vanish together.
void VacationInsert::rebuildEnd() {
  if (!m_controller || !m_end) return;
  const QString end = m_controller->to.text();
  // The builder needs the address of the controller's own text object, because the field is bound
  // to it and not to the copy in end.
  TextController* to = &m_controller->to;
  m_end->rebuild(end, [end, to](QWidget*) -> QWidget* {
    if (end.isEmpty()) return nullptr;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(CustomTextLabel(QStringLiteral("Vacation End Date")));
    CustomTextFormField::Options options;
    options.hint = kHint;
    options.prefixIcon = AppIcons::kCalendarToday;
    // The end date is worked out, not typed. The field is disabled and, unlike the days and the
    // start, gets neither a form nor a validator, so it takes no part in checking the input.
    options.enabled = false;
    options.maxLines = 1;
    options.objectName = QStringLiteral("vacationEndField");
    column->addWidget(new CustomTextFormField(to, options));
    return box;
  });
}
