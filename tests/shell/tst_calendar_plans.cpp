// The calendar plans: the month calendar (six weeks from the given weekday, at most four indicators
// a day, the agenda, the long press), the plans on both tabs, the Friday refusal, the insert on the
// wire, and the box kept for when the backend cannot be reached, per tenant.
#include "keyboard.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/plan/new_plan_con.h"
#include "control/plan/plan_data_source.h"
#include "model/design/app_icons.h"
#include "view/plan/plan_calendar_page.h"
#include "view/plan/plan_start_view2.h"

#include "model/design/customtextformfield.h"

#include "platform/boxstore/box.h"
#include "platform/feedback/feedback.h"
#include "platform/state/nested_navigator.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/month_calendar.h"

#include "platform/preferences/preferences.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace testing_support;

namespace {
const char* kPlans = "/API2/plan/new_fetch_plan.php";
const char* kInsert = "/API2/plan/new_plan_insert.php";

using Fields = QList<QPair<QString, QString>>;

// Builds a successful plans reply from day and name pairs. Ids count up from 1 in list order and
// every plan gets the region "Ashar"; an empty list yields "data":[]. Names go in unescaped, so a
// quote or backslash in one would break the JSON.
QByteArray plansOn(const QList<QPair<QString, QString>>& dayAndName) {
  QByteArray rows;
  int id = 1;
  // The id takes %1 first, then the two-argument arg fills %2 and %3 in one pass, so a percent
  // sign in a day is not taken for a placeholder.
  for (const auto& [day, name] : dayAndName)
    rows += (rows.isEmpty() ? "" : ",") +
            QStringLiteral(R"({"plan_id":%1,"plan_date":"%2","plan_name":"%3","plan_note":"Ashar"})")
                .arg(id++)
                .arg(day, name)
                .toUtf8();
  return R"({"status":"success","data":[)" + rows + "]}";
}

// Opens the plans screen on a scripted reply and waits until its list is loaded, so tests start
// from a settled page. The accessors look everything up anew on each call, because tabs and visits
// replace the pages and the controller.
struct Calendar : ScreenFixture {
  explicit Calendar(const QByteArray& reply, QVariantMap session = {}) : ScreenFixture(options(session)) {
    // Scripted before the page opens, since opening it sends the first request.
    backend.script(kPlans, ScriptedReply::json(reply));
    openAlone("/PlanStartView2");
    // The order matters: each part is tested for null before the next one relies on it, and the
    // calendar page is looked for only once loading is over.
    QTRY_VERIFY(page() && controller() && !controller()->isLoading && calendarPage());
  }
  // Static because it runs before the base class is constructed; a test that needs a bare
  // ScreenFixture with the same session calls it too. The username set here replaces any the
  // caller passed, and it is the name an inserted plan is sent under.
  static Options options(QVariantMap session) {
    Options options;
    session.insert("username", "Sara Ali");
    options.session = session;
    return options;
  }
  NewPlanCon* controller() { return ScreenFixture::controller<NewPlanCon>(); }
  PlanStartView2* screen() { return qobject_cast<PlanStartView2*>(page()); }
  // The calendar pages live in the screen's own nested navigator, not in the app's router. The
  // result is null while another screen is open or the nested page is of another type, so after a
  // navigation wait for it before using calendar().
  PlanCalendarPage* calendarPage() {
    return screen() ? qobject_cast<PlanCalendarPage*>(screen()->navigator()->router().currentPage())
                    : nullptr;
  }
  // Not checked for null: call it only once calendarPage() is known to be there.
  platform::MonthCalendar* calendar() { return calendarPage()->calendar(); }
};
}  // namespace

class TestCalendarPlans : public QObject {
  Q_OBJECT
 private slots:
  void monthShowsSixWeeksFromTheFirstWeekday();
  void indicatorsAndAgenda_data();
  void indicatorsAndAgenda();
  void longPressReportsTheDay();
  void dataSourceKeepsPlacedPlans();
  void bothTabsShowTheSamePlans();
  void fridayIsRefused_data();
  void fridayIsRefused();
  void longPressWithoutADayOpensNothing();
  void insertOnTheWire();
  void refusedInsertKeepsTheDialog();
  void regionKeptBetweenTheDialogsOfAVisit();
  void plansLoadOnEveryVisitAndTheBoxServesOffline();
  void keptPlansShownOfflineAsOnline_data();
  void keptPlansShownOfflineAsOnline();
  void anotherTenantNeverSeesTheBox();
  void emptyListIsTold();
  void addPlanOwnsTheKeyboard();
};

void TestCalendarPlans::monthShowsSixWeeksFromTheFirstWeekday() {
  platform::MonthCalendar calendar;
  calendar.setFirstDayOfWeek(Qt::Saturday);
  // Selecting a day also brings its month into view, which the title and the shown days below
  // depend on.
  calendar.setSelectedDate(QDate(2027, 3, 4));
  QCOMPARE(calendar.title(), QStringLiteral("Mar, 2027"));
  const QList<QDate> days = calendar.shownDays();
  // Six rows of seven days, whatever the month's length: here 27 February to 9 April.
  QCOMPARE(days.size(), 42);
  QCOMPARE(days.first(), QDate(2027, 2, 27));  // the Saturday before Monday 1 March
  QCOMPARE(days.first().dayOfWeek(), int(Qt::Saturday));
  calendar.setFirstDayOfWeek(Qt::Monday);
  // 1 March 2027 is itself a Monday, so with weeks starting on Monday no days of February come
  // before it.
  QCOMPARE(calendar.shownDays().first(), QDate(2027, 3, 1));
}

// Made on a worker with each day's entries looked up, as the plans are, or from a plain list.
void TestCalendarPlans::indicatorsAndAgenda_data() {
  QTest::addColumn<bool>("prepared");
  QTest::newRow("list") << false;
  QTest::newRow("made on a worker") << true;
}

void TestCalendarPlans::indicatorsAndAgenda() {
  QFETCH(bool, prepared);
  platform::MonthCalendar calendar;
  // Watches the agenda's model through every change below and fails the test if its signals and
  // its rows disagree.
  QAbstractItemModelTester tester(calendar.agenda()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
  // Six entries on 4 March, from 9:00 to 9:05, named P0 to P5.
  QList<platform::CalendarEntry> entries;
  for (int i = 0; i < 6; ++i)
    entries.append(
        {QDateTime(QDate(2027, 3, 4), QTime(9, i)), {}, QStringLiteral("P%1").arg(i), "n", i, Qt::red});
  // Placed between P1 and P2, so the agenda of 4 March has to skip an entry in the middle of the
  // list and not just cut off its end.
  entries.insert(2, {QDateTime(QDate(2027, 3, 6), QTime(0, 0)), {}, "Other", "", 9, Qt::blue});
  if (prepared) {
    platform::CalendarEntries made;
    // The worker takes its own copy of the entries and writes only to made; the join comes before
    // made is read, so the two threads never touch it at the same time.
    std::thread worker([&made, entries] { made = platform::CalendarEntries::prepare(entries); });
    worker.join();
    calendar.setEntries(made);
  } else {
    calendar.setEntries(entries);
  }
  QCOMPARE(calendar.entries().size(), 7);
  calendar.setSelectedDate(QDate(2027, 3, 4));
  // The day's entries in the order given, the other day's left out.
  QAbstractItemModel* agenda = calendar.agenda()->model();
  QStringList subjects;
  for (int row = 0; row < agenda->rowCount(); ++row) subjects << agenda->index(row, 0).data().toString();
  QCOMPARE(subjects, QStringList({"P0", "P1", "P2", "P3", "P4", "P5"}));
  // Six entries but four indicators: the cap applies to the grid only, and the agenda below still
  // has all six rows.
  QCOMPARE(calendar.indicatorCount(QDate(2027, 3, 4)), 4);
  QCOMPARE(calendar.indicatorCount(QDate(2027, 3, 6)), 1);
  QCOMPARE(calendar.indicatorCount(QDate(2027, 3, 5)), 0);
  QCOMPARE(calendar.agenda()->model()->rowCount(), 6);
  QCOMPARE(calendar.agenda()->sizeHintForRow(0), 80);
  // Changing the selected day alone refills the agenda; the entries are not set again.
  calendar.setSelectedDate(QDate(2027, 3, 6));
  QCOMPARE(calendar.agenda()->model()->rowCount(), 1);
  QCOMPARE(calendar.entriesOn(QDate(2027, 3, 6)).first().color, QColor(Qt::blue));
  // Cleared while 6 March is still selected, so the agenda has to empty without a change of day.
  calendar.setEntries(platform::CalendarEntries());
  QCOMPARE(calendar.agenda()->model()->rowCount(), 0);
  QCOMPARE(calendar.indicatorCount(QDate(2027, 3, 4)), 0);
}

void TestCalendarPlans::longPressReportsTheDay() {
  platform::MonthCalendar calendar;
  calendar.resize(420, 520);
  // Shortened so that the test does not sit through the usual press time.
  calendar.setLongPressMs(30);
  calendar.setFirstDayOfWeek(Qt::Saturday);
  // Brings March into view without selecting the 4th, so a wrong selection by the long press would
  // show up as a signal. The spies are made later and do not count this change.
  calendar.setSelectedDate(QDate(2027, 3, 1));
  calendar.show();
  QVERIFY(QTest::qWaitForWindowExposed(&calendar));
  QSignalSpy pressed(&calendar, &platform::MonthCalendar::dayLongPressed);
  QSignalSpy selected(&calendar, &platform::MonthCalendar::selectedDateChanged);
  QWidget* grid = calendar.grid();
  // Find the cell of Thursday 4 March.
  QPoint at;
  // Steps through the grid 4 pixels at a time, starting below the top where the weekday names are.
  // The first hit is close to the cell's left edge, so 8 pixels are added to press well inside it.
  for (int y = 30; y < grid->height() && at.isNull(); y += 4)
    for (int x = 2; x < grid->width() && at.isNull(); x += 4)
      if (calendar.dateAt({x, y}) == QDate(2027, 3, 4)) at = {x + 8, y + 8};
  QVERIFY(!at.isNull());
  QTest::mousePress(grid, Qt::LeftButton, {}, at);
  // Waits with the button still down: the press is reported when its time runs out, not on
  // release.
  QTRY_COMPARE(pressed.size(), 1);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
  QCOMPARE(pressed.first().first().toDate(), QDate(2027, 3, 4));
  QCOMPARE(selected.size(), 0);  // a long press does not select
  // A short click selects and reports no long press.
  QTest::mouseClick(grid, Qt::LeftButton, {}, at);
  QCOMPARE(calendar.selectedDate(), QDate(2027, 3, 4));
  QCOMPARE(pressed.size(), 1);
}

// Of the six maps three become entries. A plan needs a readable date and a name, so ids 4, 5 and 6
// are dropped; a missing id or note does not drop a plan.
void TestCalendarPlans::dataSourceKeepsPlacedPlans() {
  const QList<QVariantMap> maps{
      {{"plan_id", 1}, {"plan_date", "2027-03-04"}, {"plan_name", "Sara"}, {"plan_note", "Ashar"}},
      {{"plan_id", 2}, {"plan_date", "2027-03-04 10:30:00"}, {"plan_name", "Ali"}},
      {{"plan_date", "2027-03-06"}, {"plan_name", "No id"}, {"plan_note", QVariant()}},
      {{"plan_id", 4}, {"plan_name", "No date"}},
      {{"plan_id", 5}, {"plan_date", "2027-03-04"}},
      {{"plan_id", 6}, {"plan_date", "not a date"}, {"plan_name", "Unplaced"}},
  };
  const QList<platform::CalendarEntry> entries = PlanDataSource(maps).appointments;
  QCOMPARE(entries.size(), 3);
  QCOMPARE(entries[0].subject, QStringLiteral("Sara"));
  // A date without a time starts at midnight, and an entry lasts one hour, so this one ends at
  // 01:00. The second map carries its own time and starts at 10:30.
  QCOMPARE(entries[0].start, QDateTime(QDate(2027, 3, 4), QTime(0, 0)));
  QCOMPARE(entries[0].end, QDateTime(QDate(2027, 3, 4), QTime(1, 0)));
  QCOMPARE(entries[0].notes, QStringLiteral("Ashar"));
  QCOMPARE(entries[1].start, QDateTime(QDate(2027, 3, 4), QTime(10, 30)));
  // A missing note becomes an empty text, as does a note or id that is null or absent in the third
  // map.
  QCOMPARE(entries[1].notes, QString());
  QCOMPARE(entries[2].id.toString(), QString());
  QCOMPARE(entries[2].color, QColor::fromRgba(0xFFF1CCB3));
}

void TestCalendarPlans::bothTabsShowTheSamePlans() {
  // Today's date is used because the calendar opens on the current day, so indicators and agenda
  // can be checked without selecting anything.
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  Calendar c(plansOn({{today, "Sara"}, {today, "Ali"}}));
  QCOMPARE(c.backend.requestsTo(kPlans).first().fields, (Fields{{"dbName", "zorv"}}));
  QCOMPARE(c.calendar()->indicatorCount(QDate::currentDate()), 2);
  QCOMPARE(c.calendar()->agenda()->model()->rowCount(), 2);
  // Each tab with its icon before its name: a person for the own plans, a group for the team's.
  QCOMPARE(c.screen()->findChild<QPushButton*>("planTabMy")->text(),
           AppIcons::glyph(AppIcons::kPerson) + QStringLiteral(" My Plan"));
  QCOMPARE(c.screen()->findChild<QPushButton*>("planTabTeam")->text(),
           AppIcons::glyph(AppIcons::kGroups) + QStringLiteral(" Team Plan"));
  c.screen()->findChild<QPushButton*>("planTabTeam")->click();
  QTRY_COMPARE(c.screen()->navigator()->router().stackNames().last(), QStringLiteral("/TeamPlanView"));
  // The stack's name can change before the page itself is in place, so the page is waited for as
  // well.
  QTRY_VERIFY(c.calendarPage() && qobject_cast<TeamPlanView*>(c.calendarPage()));
  QCOMPARE(c.calendar()->indicatorCount(QDate::currentDate()), 2);
  QCOMPARE(c.backend.count(kPlans), 1);  // switching tabs asks nothing
}

void TestCalendarPlans::fridayIsRefused_data() {
  QTest::addColumn<QDate>("day");
  QTest::addColumn<bool>("opens");
  QTest::newRow("Thursday") << QDate(2027, 3, 4) << true;
  QTest::newRow("Friday") << QDate(2027, 3, 5) << false;
  // Only the weekday decides: a day long past still opens the dialog.
  QTest::newRow("a past Saturday") << QDate(2020, 2, 1) << true;
}

void TestCalendarPlans::fridayIsRefused() {
  QFETCH(QDate, day);
  QFETCH(bool, opens);
  Calendar c(plansOn({}));
  // Counted first because the empty list has already told its own message while the screen loaded;
  // the refusal has to add exactly one more.
  const int before = c.probe->told().size();
  c.calendarPage()->longPress(day);
  // A refusal is told within the call itself, so it is checked without waiting. The dialog for an
  // accepted day is waited for.
  if (!opens) {
    QCOMPARE(c.probe->told().size(), before + 1);
    QCOMPARE(c.probe->told().last().title, QStringLiteral("Off Day"));
    QCOMPARE(c.probe->told().last().text, QStringLiteral("Friday is an off day. No plans can be added."));
    QVERIFY(!c.app->window().findChild<QWidget*>("addPlanDialog"));
    return;
  }
  QTRY_VERIFY(c.app->window().findChild<QWidget*>("addPlanDialog"));
  QCOMPARE(c.controller()->dateController.text(), day.toString("yyyy-MM-dd"));
}

void TestCalendarPlans::longPressWithoutADayOpensNothing() {
  Calendar c(plansOn({}));
  const auto dialog = [&c] { return c.app->window().findChild<QWidget*>("addPlanDialog"); };
  // An earlier press on a day, dismissed: its date stays behind.
  c.calendarPage()->longPress(QDate(2027, 3, 4));
  QTRY_VERIFY(dialog());
  c.router().back();
  QTRY_VERIFY(!dialog());
  const qsizetype told = c.probe->told().size();
  // A long press on the row of the weekday names, which carries no day.
  c.calendar()->setLongPressMs(30);
  QWidget* grid = c.calendar()->grid();
  // Halfway across and 4 pixels from the top, inside the row of names; the next check makes sure
  // that no day lies there.
  const QPoint names(grid->width() / 2, 4);
  QVERIFY(!c.calendar()->dateAt(names).isValid());
  QSignalSpy pressed(c.calendar(), &platform::MonthCalendar::dayLongPressed);
  QTest::mousePress(grid, Qt::LeftButton, {}, names);
  // The calendar reports this press too, only with an invalid date, so it is the page that has to
  // ignore it. Waiting for the signal proves the press was long enough.
  QTRY_COMPARE(pressed.size(), 1);
  QTest::mouseRelease(grid, Qt::LeftButton, {}, names);
  QVERIFY(!dialog());
  QCOMPARE(c.probe->told().size(), told);
}

void TestCalendarPlans::insertOnTheWire() {
  Calendar c(plansOn({}));
  c.backend.script(kInsert, ScriptedReply::json(R"({"status":"success"})"));
  c.calendarPage()->longPress(QDate(2027, 3, 4));
  QTRY_VERIFY(c.app->window().findChild<QWidget*>("addPlanDialog"));
  // Arabic text, so the comparison below also shows that the region reaches the backend intact.
  c.controller()->regionController.setText(QStringLiteral("الجبيلة"));
  c.app->window().findChild<QPushButton*>("addPlanButton")->click();
  QTRY_COMPARE(c.backend.count(kInsert), 1);
  // The whole list is compared, so a field added, renamed or moved fails here. The date comes from
  // the pressed day, the plan's name from the session's username and its note from the region.
  QCOMPARE(c.backend.requestsTo(kInsert).first().fields, (Fields{{"dbName", "zorv"},
                                                                 {"date", "2027-03-04"},
                                                                 {"planName", "Sara Ali"},
                                                                 {"planNote", "الجبيلة"},
                                                                 {"planByID", "17"}}));
  QTRY_VERIFY(!c.probe->told().isEmpty() &&
              c.probe->told().last().text == QStringLiteral("Plan Inserted Successfully"));
  QVERIFY(c.probe->told().last().success);
  QTRY_VERIFY(!c.app->window().findChild<QWidget*>("addPlanDialog"));
  // A successful insert clears both fields, so the next dialog does not start with the plan just
  // added.
  QCOMPARE(c.controller()->regionController.text(), QString());
  QCOMPARE(c.controller()->dateController.text(), QString());
}

void TestCalendarPlans::refusedInsertKeepsTheDialog() {
  Calendar c(plansOn({}));
  c.backend.script(kInsert, ScriptedReply::json(R"({"status":"fail"})"));
  c.calendarPage()->longPress(QDate(2027, 3, 6));
  QTRY_VERIFY(c.app->window().findChild<QWidget*>("addPlanDialog"));
  c.controller()->regionController.setText(QStringLiteral("Ashar"));
  auto* add = c.app->window().findChild<platform::AsyncButton*>("addPlanButton");
  QVERIFY(add);
  // Attached before the click so that no change of state is missed; the last one recorded has to
  // be the error.
  QSignalSpy faces(add, &platform::AsyncButton::stateChanged);
  add->click();
  QTRY_COMPARE(c.backend.count(kInsert), 1);
  QTRY_VERIFY(!faces.isEmpty() && faces.last().first().value<platform::AsyncButton::State>() ==
                                      platform::AsyncButton::State::Error);
  // A refusal closes and clears nothing, so the user can try again without typing the plan a
  // second time.
  QVERIFY(c.app->window().findChild<QWidget*>("addPlanDialog"));
  QCOMPARE(c.controller()->regionController.text(), QStringLiteral("Ashar"));
  QCOMPARE(c.controller()->dateController.text(), QStringLiteral("2027-03-06"));
}

void TestCalendarPlans::regionKeptBetweenTheDialogsOfAVisit() {
  Calendar c(plansOn({}));
  // The region field of the dialog on show; null while none is open.
  auto regionField = [&c]() -> QPlainTextEdit* {
    auto* field = c.app->window().findChild<CustomTextFormField*>("addPlanRegion");
    return field ? qobject_cast<QPlainTextEdit*>(field->editor()) : nullptr;
  };
  c.calendarPage()->longPress(QDate(2027, 3, 4));
  QTRY_VERIFY(regionField());
  // Typed into the editor and not set on the controller, so the text has to travel from the field
  // to the controller and back into the next dialog's field.
  regionField()->insertPlainText(QStringLiteral("العشار"));
  // Dismissed without adding, then opened on another day and from the other tab: the text stays.
  c.router().back();
  QTRY_VERIFY(!regionField());
  c.calendarPage()->longPress(QDate(2027, 3, 6));
  QTRY_VERIFY(regionField());
  QCOMPARE(regionField()->toPlainText(), QStringLiteral("العشار"));
  QCOMPARE(c.controller()->dateController.text(), QStringLiteral("2027-03-06"));
  c.router().back();
  QTRY_VERIFY(!regionField());
  // Replaces the nested stack with the team's page while the screen, and the controller that holds
  // the text, stay in place.
  c.screen()->navigator()->router().offAllNamed(QStringLiteral("/TeamPlanView"));
  QTRY_VERIFY(c.calendarPage());
  // 7 March 2027 is a Sunday; a Friday would be refused and no dialog would open.
  c.calendarPage()->longPress(QDate(2027, 3, 7));
  QTRY_VERIFY(regionField());
  QCOMPARE(regionField()->toPlainText(), QStringLiteral("العشار"));
  c.router().back();
  QTRY_VERIFY(!regionField());
  // The next visit starts empty: the text belonged to the screen's controller.
  c.openAlone("/home");
  c.openAlone("/PlanStartView2");
  // Waits for the new visit's own controller to finish loading before the dialog is opened.
  QTRY_VERIFY(c.controller() && !c.controller()->isLoading && c.calendarPage());
  c.calendarPage()->longPress(QDate(2027, 3, 4));
  QTRY_VERIFY(regionField());
  QCOMPARE(regionField()->toPlainText(), QString());
}

void TestCalendarPlans::plansLoadOnEveryVisitAndTheBoxServesOffline() {
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  Calendar c(plansOn({{today, "Sara"}}));
  QCOMPARE(c.controller()->planCount, qsizetype(1));
  // A plan added since shows at the next visit: the backend is asked again.
  c.backend.script(kPlans, ScriptedReply::json(plansOn({{today, "Sara"}, {today, "Ali"}})));
  c.openAlone("/home");
  c.openAlone("/PlanStartView2");
  QTRY_VERIFY(c.controller() && !c.controller()->isLoading && c.calendarPage());
  QCOMPARE(c.backend.count(kPlans), 2);
  QCOMPARE(c.controller()->planCount, qsizetype(2));
  // Kept in the background: the tenant and the two plans.
  QVERIFY(c.controller()->box);
  // Waited for because the box is written after the plans are shown, and the offline visit below
  // depends on it being complete.
  QTRY_COMPARE(c.controller()->box->size(), 3);
  // Without an answer, the plans of the last visit.
  c.backend.script(kPlans, ScriptedReply::json("<html>"));
  c.openAlone("/home");
  c.openAlone("/PlanStartView2");
  QTRY_VERIFY(c.controller() && !c.controller()->isLoading && c.calendarPage());
  QCOMPARE(c.backend.count(kPlans), 3);
  QCOMPARE(c.controller()->planCount, qsizetype(2));
  QVERIFY(!c.probe->told().isEmpty());
  // The failure is still told, although the calendar is filled from the box.
  QCOMPARE(c.probe->told().last().text, QStringLiteral("Error loading plans."));
  QCOMPARE(c.calendar()->indicatorCount(QDate::currentDate()), 2);
}

void TestCalendarPlans::keptPlansShownOfflineAsOnline_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("failure");
  QTest::newRow("not JSON") << 200 << QByteArray("<html>");
  // The body alone would pass as a successful empty list; the HTTP status has to decide, or the
  // kept plans would give way to nothing.
  QTest::newRow("server error") << 500 << QByteArray(R"({"status":"success","data":[]})");
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})");
}

// A later run without the backend shows, from the box's file, the plans an earlier run showed:
// the same entries, in the same order, with their times, names, regions and ids.
void TestCalendarPlans::keptPlansShownOfflineAsOnline() {
  QFETCH(int, status);
  QFETCH(QByteArray, failure);
  const QDate today = QDate::currentDate();
  const auto day = [&](int days) { return today.addDays(days).toString("yyyy-MM-dd").toUtf8(); };
  // Six plans that differ in what is easily lost on the way through a file: Arabic text, a time of
  // day, a null and an absent note, an id sent as text. The fourth has no readable date and the
  // fifth no name, so only 1, 2, 3 and 6 are shown.
  const QByteArray reply = R"({"status":"success","data":[)"
                           R"({"plan_id":1,"plan_date":")" +
                           day(0) +
                           R"(","plan_name":"سارة علي","plan_note":"العشار"},)"
                           R"({"plan_id":2,"plan_date":")" +
                           day(0) +
                           R"( 09:30:00","plan_name":"Omar","plan_note":null},)"
                           R"({"plan_id":"3","plan_date":")" +
                           day(1) +
                           R"(","plan_name":"Mona"},)"
                           R"({"plan_id":4,"plan_date":"someday","plan_name":"left out"},)"
                           R"({"plan_id":5,"plan_date":")" +
                           day(-1) +
                           R"(","plan_name":null},)"
                           R"({"plan_id":6,"plan_date":")" +
                           day(-2) + R"(","plan_name":"سارة علي","plan_note":"العشار"}]})";
  // Turns each shown entry into one line of text with all its parts, so a single comparison covers
  // contents, order and number.
  const auto shown = [](const NewPlanCon* controller) {
    QStringList entries;
    for (const platform::CalendarEntry& entry : controller->appointments.all())
      entries << QStringList{entry.start.toString(Qt::ISODate),
                             entry.end.toString(Qt::ISODate),
                             entry.subject,
                             entry.notes,
                             entry.id.toString(),
                             entry.color.name()}
                     .join(u'|');
    return entries;
  };
  // Declared outside the block below so that the copied file outlives the first run.
  QTemporaryDir kept;
  QStringList online;
  {
    Calendar c(reply);
    online = shown(c.controller());
    QCOMPARE(online.size(), 4);
    QVERIFY(c.controller()->box);
    // Seven records: the tenant and all six plans, the two that are not shown included. Waiting
    // for the replacing to end as well keeps the copy from catching the file half written.
    QTRY_VERIFY(!c.controller()->box->isReplacing() && c.controller()->box->size() == 7);
    QVERIFY(
        QFile::copy(c.app->testEngine().documentsFolder() + "/planBox.box", kept.filePath("planBox.box")));
  }
  // A plain ScreenFixture, because Calendar opens the screen in its constructor, before the box's
  // file could be put in place.
  ScreenFixture offline(Calendar::options({}));
  QVERIFY(QFile::copy(kept.filePath("planBox.box"),
                      offline.app->testEngine().documentsFolder() + "/planBox.box"));
  offline.backend.script(kPlans, ScriptedReply::json(failure, status));
  offline.openAlone("/PlanStartView2");
  NewPlanCon* controller = nullptr;
  // The assignment in the condition is intended: the controller is fetched again on each try until
  // it exists and has loaded.
  QTRY_VERIFY((controller = offline.controller<NewPlanCon>()) && !controller->isLoading);
  QCOMPARE(offline.backend.count(kPlans), 1);
  QCOMPARE(shown(controller), online);
  // Counts the plans received, not those placed on the calendar, so it is 6 while four entries are
  // shown.
  QCOMPARE(controller->planCount, qsizetype(6));
  QCOMPARE(offline.probe->told().last().text, QStringLiteral("Error loading plans."));
}

void TestCalendarPlans::anotherTenantNeverSeesTheBox() {
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  Calendar c(plansOn({{today, "Sara"}}));
  // With no usable answer the box is the only possible source of plans, so a count of 0 means that
  // its records were not taken for this tenant.
  c.backend.script(kPlans, ScriptedReply::json("<html>"));
  c.openAlone("/home");
  // The tenant follows this preference; the write is awaited so that the next visit already reads
  // the new value.
  QVERIFY(await(c.preferences().setString(QStringLiteral("company"), QStringLiteral("other"))));
  c.openAlone("/PlanStartView2");
  QTRY_VERIFY(c.controller() && !c.controller()->isLoading && c.calendarPage());
  QCOMPARE(c.controller()->planCount, qsizetype(0));
}

void TestCalendarPlans::emptyListIsTold() {
  // No wait is needed before the checks: the constructor returns once loading has ended. A
  // successful reply without plans is told as "No Data", not as an error.
  Calendar c(plansOn({}));
  QVERIFY(!c.probe->told().isEmpty());
  QCOMPARE(c.probe->told().last().title, QStringLiteral("No Data"));
  QCOMPARE(c.probe->told().last().text, QStringLiteral("No plans found yet."));
}

// "Add Plan" has the keys from the moment it opens: typing goes into its region, Space and the
// month keys move nothing behind it, Tab stays inside it, Enter adds the plan, and the focus goes
// back to the calendar's control that had it.
void TestCalendarPlans::addPlanOwnsTheKeyboard() {
  Calendar c(plansOn({}));
  c.backend.script(kInsert, ScriptedReply::json(R"({"status":"success"})"));
  QWidget* window = &c.app->window();
  // Keyboard focus is only dependable in an active window, so this comes before any focus is set.
  QVERIFY(activate(window));
  auto* next = c.calendar()->findChild<QPushButton*>("monthCalendarNext");
  // The button for the next month is where a stray key would do visible harm: a Space that reached
  // it would change the month. It is also the control that has to get the focus back at the end.
  next->setFocus();
  const QDate month = c.calendar()->shownMonth();
  c.calendarPage()->longPress(QDate(2027, 3, 4));
  QTRY_VERIFY(window->findChild<QWidget*>("addPlanDialog"));
  QWidget* dialog = window->findChild<QWidget*>("addPlanDialog");
  QWidget* region = dialog->findChild<CustomTextFormField*>("addPlanRegion")->editor();
  QCOMPARE(focused(), region);
  // The text holds a space on purpose: it must land in the region and not press the button behind
  // the dialog.
  type(window, "Ashar 2");
  press(window, Qt::Key_PageDown);
  // Round the dialog's controls and back to the region, never out of it.
  int presses = 0;
  // At most ten Tabs, so a focus that never returns to the region ends the loop and fails the
  // comparison after it instead of running forever.
  do {
    press(window, Qt::Key_Tab);
    QVERIFY(dialog->isAncestorOf(focused()));
  } while (focused() != region && ++presses < 10);
  QCOMPARE(focused(), region);
  QCOMPARE(c.calendar()->shownMonth(), month);
  // Pressed while the region, a multi-line editor, has the focus: Enter has to add the plan and
  // leave no line break, which is why the note sent must be exactly "Ashar 2".
  press(window, Qt::Key_Return);
  QTRY_COMPARE(c.backend.count(kInsert), 1);
  QCOMPARE(c.backend.requestsTo(kInsert).first().field("planNote"), QStringLiteral("Ashar 2"));
  QTRY_VERIFY(!window->findChild<QWidget*>("addPlanDialog"));
  QCOMPARE(focused(), next);
  QCOMPARE(c.calendar()->shownMonth(), month);
}

// The test class with Q_OBJECT is declared in this source file, so its moc output has to be
// included after it for the program to link.
QTEST_MAIN(TestCalendarPlans)
#include "tst_calendar_plans.moc"
