/*
 * Drives the two date dialogs and the calendar inside them with mouse clicks and keys, then checks
 * what comes out: the field's text, the callbacks called, the router's stack and the pixels drawn.
 * Tests that start a dialog themselves hold its task, find the open dialog through the router, act
 * on it and await the task once something has closed it; awaiting sooner would wait for a click
 * that has not come. The keyboard tests open the dialog through a form field and poll instead.
 * Tests of the calendar alone use a bare picker. Each test builds its own fixture or picker, so
 * none depends on another.
 */
#include "app_fixture.h"
#include "keyboard.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/daterangepick.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/calendar_picker.h"

#include <QDir>
#include <QLabel>
#include "platform/state/text_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using platform::CalendarPicker;
using testing_support::AppFixture;
using testing_support::await;

using testing_support::picturePath;

namespace {
// Each title serves twice: as the text of the dialog's title label and, after the prefix
// "dialog:", as the name the router's stack gives the open dialog.
const QString kSingleTitle = QStringLiteral("Select Date");
const QString kRangeTitle = QStringLiteral("Select date range");

// A page with the date field of a form, its text "old".
TextController* showForm(AppFixture& app) {
  // The page is the controller's parent and so owns it. The pointer showForm returns lives as long
  // as that page, which stays under the dialogs in these tests.
  app.addPage("/home", [](platform::PageContext&, QWidget* page) {
    auto* field = new TextController(QStringLiteral("old"), page);
    field->setObjectName("dateField");
  });
  app.router().offAllNamed("/home");
  return app.router().currentPage()->findChild<TextController*>("dateField");
}

// What a test needs of one open dialog, looked up once. The pointers own nothing and are good
// while that dialog is open; a second dialog needs a new lookup. With no dialog open they are all
// null and the title is empty.
struct DateDialog {
  QWidget* frame = nullptr;
  CalendarPicker* picker = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* ok = nullptr;
  QString title;
};

// Takes the last entry of the router's list as the dialog on top and finds its parts by object
// name. The two dialogs share the names of the picker and the title but not of the buttons, so the
// button names are passed in. An empty list yields a DateDialog of nulls, which the caller must
// not dereference.
DateDialog topDialog(platform::Router& router, const QString& cancelName, const QString& okName) {
  DateDialog dialog;
  const QList<QWidget*> open = router.openDialogs();
  if (open.isEmpty()) return dialog;
  dialog.frame = open.last();
  dialog.picker = testing_support::findByName<CalendarPicker>(dialog.frame, "calendarPicker");
  dialog.cancel = testing_support::findByName<QPushButton>(dialog.frame, cancelName);
  dialog.ok = testing_support::findByName<QPushButton>(dialog.frame, okName);
  if (auto* title = testing_support::findByName<QLabel>(dialog.frame, "dialogTitle"))
    dialog.title = title->text();
  return dialog;
}

DateDialog singleDialog(platform::Router& router) {
  return topDialog(router, "datePickerCancel", "datePickerOk");
}
DateDialog rangeDialog(platform::Router& router) {
  return topDialog(router, "dateRangeCancel", "dateRangeOk");
}

// A tap on the dimmed barrier around the dialog.
void tapOutside(const DateDialog& dialog) {
  // The barrier is the frame's parent, and the point is in its coordinates: two pixels from its
  // top left corner, which must stay clear of the frame for this to count as a tap outside.
  QTest::mouseClick(dialog.frame->parentWidget(), Qt::LeftButton, {}, {2, 2});
}

// A real click on the day's cell, through the grid's mouse handling.
void clickDay(CalendarPicker* picker, QDate day) {
  const QRect cell = picker->cellRect(day);
  // The month shown must hold the day, or there is no cell to hit. A failure here is recorded but
  // returns from this helper alone; the calling test runs on to its next check.
  QVERIFY2(!cell.isEmpty(), qPrintable(day.toString(Qt::ISODate)));
  QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, cell.center());
}

// For the wider views, where a cell covers a whole month, year or decade and the date names the
// one meant. In the decade view 2015-01-01 hits the cell of 2015; in the century view 2010-01-01
// hits that of 2010 to 2019.
void clickCellOf(CalendarPicker* picker, QDate date) {
  QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, picker->cellRect(date).center());
}

// The tolerance is inclusive and applies to red, green and blue separately: with 2, a channel of
// 100 matches 98 to 102. Alpha is not compared.
bool near(const QColor& seen, const QColor& expected, int tolerance) {
  return qAbs(seen.red() - expected.red()) <= tolerance &&
         qAbs(seen.green() - expected.green()) <= tolerance &&
         qAbs(seen.blue() - expected.blue()) <= tolerance;
}

// The plain mean of the two colours, which is what half opacity over an opaque ground gives.
// Integer division rounds down, so 255 over 0 gives 127 where a painter may well round to 128;
// compare the result through near(), not for equality.
QColor halfOver(const QColor& top, const QColor& below) {
  return QColor((top.red() + below.red()) / 2, (top.green() + below.green()) / 2,
                (top.blue() + below.blue()) / 2);
}

// The colour of a point of the picker in a grab of the whole window.
QColor pixelOf(const QImage& window, AppFixture& app, QWidget* widget, QPoint point) {
  // The point is given in the widget's own coordinates and mapped to the window's, so the widget
  // must be inside that window. The result is used directly as a pixel of the image, which fits a
  // grab with one pixel per logical unit.
  return window.pixelColor(widget->mapTo(&app.window(), point));
}

// Puts the default locale back however the test ends.
struct LocaleGuard {
  // A default-constructed QLocale is a copy of the default in force at that moment, so the guard
  // has to be created before the test calls setDefault.
  QLocale saved;
  ~LocaleGuard() { QLocale::setDefault(saved); }
};

// One list takes the entries of both callbacks, so that it shows their order as well as their
// number. Two counters would not tell "after" before "confirm" from the right order.
struct RangeCalls {
  QStringList log;  // "confirm <first> <last>" and "after", in order
};
}  // namespace

// Qt Test runs the private slots one by one in the order declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name without the ending, which then
// runs once per row and reads its values with QFETCH. The column names and types must match on
// both sides.
class TestDatePickers : public QObject {
  Q_OBJECT
 private slots:
  // The single-date dialog.
  void okWritesTheChosenDay_data();
  void okWritesTheChosenDay();
  void okWithoutChoiceKeepsTheDialog();
  void dismissLeavesTheField_data();
  void dismissLeavesTheField();
  void fieldDeletedWhileOpen();
  void initialViewAndDate_data();
  void initialViewAndDate();

  // The range dialog.
  void rangeConfirm_data();
  void rangeConfirm();
  void okLeavesClosingToAfterConfirm();
  void rangeDismissCallsNeither_data();
  void rangeDismissCallsNeither();

  // The calendar itself.
  void arrowsMoveByOnePeriod_data();
  void arrowsMoveByOnePeriod();
  void zoomOutAndIn();
  void rangeTaps();
  void clampedToTheSelectableYears_data();
  void clampedToTheSelectableYears();
  void outerCellsOutsideTheYearsAreInert();
  void boundsGivenByTheCaller_data();
  void boundsGivenByTheCaller();
  void narrowerBoundsDropAChoiceOutside();

  void picturesInBothModes();
  void pickerOwnsTheKeyboard();
  void pickerRepaintsAfterEachKey();
};

// The expected text has no leading zeros, unlike the range dialog's strings. The rows for 1900 and
// 2100 sit exactly on the picker's default bounds, so they also prove that both ends can be
// clicked.
void TestDatePickers::okWritesTheChosenDay_data() {
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("arabicLocale");
  QTest::newRow("one-digit month and day") << QDate(2024, 3, 5) << "2024-3-5" << false;
  QTest::newRow("two-digit month and day") << QDate(2024, 11, 12) << "2024-11-12" << false;
  QTest::newRow("first selectable day") << QDate(1900, 1, 1) << "1900-1-1" << false;
  QTest::newRow("last selectable day") << QDate(2100, 12, 31) << "2100-12-31" << false;
  // Qt's locale for Arabic in Egypt writes numbers with Arabic-Indic digits. The text put in the
  // field must not follow the default locale, so the expected string is the same as in the first
  // row.
  QTest::newRow("ASCII digits under an Arabic locale") << QDate(2024, 3, 5) << "2024-3-5" << true;
}

void TestDatePickers::okWritesTheChosenDay() {
  QFETCH(QDate, day);
  QFETCH(QString, text);
  QFETCH(bool, arabicLocale);
  AppFixture app;
  TextController* field = showForm(app);
  // Created before setDefault so that it saves the old locale, and after the fixture so that the
  // locale is back before the fixture is destroyed.
  const LocaleGuard locale;
  if (arabicLocale) QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
  // The call runs as far as opening the dialog before it returns, so the dialog can be looked up
  // on the next line without waiting. The day is passed as the date to display, which brings its
  // month into view for clickDay; it does not select it, as the null selection checked below
  // shows.
  QCoro::Task<> task = datePickSingle(app.host(), field, day);
  const DateDialog dialog = singleDialog(app.router());
  QCOMPARE(dialog.title, kSingleTitle);
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "dialog:" + kSingleTitle}));
  QVERIFY(dialog.picker->selectedDate().isNull());
  clickDay(dialog.picker, day);
  QCOMPARE(dialog.picker->selectedDate(), day);
  QCOMPARE(field->text(), QStringLiteral("old"));  // nothing is written before "OK"
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  // The text is read after the task has finished, so the check does not depend on whether the
  // field is written during the click or when the coroutine resumes.
  await(std::move(task));
  QCOMPARE(field->text(), text);
  QVERIFY(app.router().openDialogs().isEmpty());
}

void TestDatePickers::okWithoutChoiceKeepsTheDialog() {
  AppFixture app;
  TextController* field = showForm(app);
  QCoro::Task<> task = datePickSingle(app.host(), field);
  const DateDialog dialog = singleDialog(app.router());
  QCOMPARE(dialog.ok->text(), QStringLiteral("OK"));
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  // Gives a closing that was merely posted the chance to happen. Without this the dialog could
  // still be listed as open although it was about to go.
  QCoreApplication::processEvents();
  QCOMPARE(app.router().openDialogs(), QList<QWidget*>{dialog.frame});
  QCOMPARE(field->text(), QStringLiteral("old"));
  // A day chosen afterwards is still taken.
  QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 5)));
  // The refused "OK" must not have used up the dialog: the same task is still waiting and finishes
  // with this second click.
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  await(std::move(task));
  QCOMPARE(field->text(), QStringLiteral("2024-3-5"));
}

void TestDatePickers::dismissLeavesTheField_data() {
  QTest::addColumn<bool>("outside");
  QTest::newRow("CANCEL") << false;
  QTest::newRow("tap outside") << true;
}

void TestDatePickers::dismissLeavesTheField() {
  QFETCH(bool, outside);
  AppFixture app;
  TextController* field = showForm(app);
  QCoro::Task<> task = datePickSingle(app.host(), field, QDate(2024, 3, 1));
  const DateDialog dialog = singleDialog(app.router());
  QCOMPARE(dialog.cancel->text(), QStringLiteral("CANCEL"));
  // A day is chosen first, so that the unchanged text at the end comes from the dismissal and not
  // from the lack of a choice.
  QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 5)));
  if (outside)
    tapOutside(dialog);
  else
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
  // This checks something too: the task has to finish when the dialog is dismissed, by the barrier
  // as well as by the button.
  await(std::move(task));
  QCOMPARE(field->text(), QStringLiteral("old"));
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestDatePickers::fieldDeletedWhileOpen() {
  AppFixture app;
  // Made without a parent, so the test owns it and can delete it while the dialog is open. This
  // stands for a form that goes away under its picker.
  auto* field = new TextController;
  QCoro::Task<> task = datePickSingle(app.host(), field, QDate(2024, 3, 1));
  const DateDialog dialog = singleDialog(app.router());
  delete field;
  QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 5)));
  // "OK" with a day chosen would normally write to the field. With the field gone the dialog must
  // still close and the task must still end.
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  await(std::move(task));
  QVERIFY(app.router().openDialogs().isEmpty());
}

void TestDatePickers::initialViewAndDate_data() {
  QTest::addColumn<int>("view");
  QTest::addColumn<QDate>("display");   // null: none given
  QTest::addColumn<QString>("header");  // empty: today's month
  QTest::newRow("decade") << int(CalendarPicker::Decade) << QDate(1980, 1, 1) << "1980 - 1989";
  // The display date lies in mid-month on purpose: the picker is expected to report the first of
  // that month, 2024-11-01, as its displayDate, whatever the view.
  QTest::newRow("month") << int(CalendarPicker::Month) << QDate(2024, 11, 12) << "November 2024";
  QTest::newRow("year") << int(CalendarPicker::Year) << QDate(2024, 11, 12) << "2024";
  QTest::newRow("century") << int(CalendarPicker::Century) << QDate(2024, 11, 12) << "2000 - 2099";
  QTest::newRow("today when not given") << int(CalendarPicker::Month) << QDate() << "";
}

void TestDatePickers::initialViewAndDate() {
  QFETCH(int, view);
  QFETCH(QDate, display);
  QFETCH(QString, header);
  AppFixture app;
  TextController* field = showForm(app);
  std::optional<QDate> given;
  // A null date cannot be handed on as it is: "none given" is an empty optional, and the picker
  // then opens on today's month.
  if (display.isValid()) given = display;
  QCoro::Task<> task = datePickSingle(app.host(), field, given, CalendarPicker::View(view));
  const DateDialog dialog = singleDialog(app.router());
  QCOMPARE(int(dialog.picker->view()), view);
  const QDate shown = display.isValid() ? display : QDate::currentDate();
  QCOMPARE(dialog.picker->displayDate(), QDate(shown.year(), shown.month(), 1));
  if (!header.isEmpty()) {
    auto* headerButton = testing_support::findByName<QAbstractButton>(dialog.picker, "calendarHeader");
    QCOMPARE(headerButton->text(), header);
  }
  // Neither a given date nor the fallback to today may count as a choice, or "OK" would write a
  // day nobody picked.
  QVERIFY(dialog.picker->selectedDate().isNull());
  QCOMPARE(dialog.picker->size(), QSize(300, 300));
  QTest::mouseClick(dialog.cancel, Qt::LeftButton);
  await(std::move(task));
}

// The rule behind the rows: "OK" reports the last range completed in the dialog; if there is none,
// the pair given by the caller; and if that is missing too, two empty strings. Days are padded
// here, "2024-03-05", where the single dialog writes "2024-3-5".
void TestDatePickers::rangeConfirm_data() {
  QTest::addColumn<bool>("given");  // start "2024-01-01" and end "2024-01-31" given, else none
  QTest::addColumn<QList<QDate>>("taps");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("last");
  const QDate d5(2024, 3, 5), d20(2024, 3, 20), d25(2024, 3, 25);
  QTest::newRow("nothing chosen") << true << QList<QDate>{} << "2024-01-01"
                                  << "2024-01-31";
  QTest::newRow("nothing chosen, nothing given") << false << QList<QDate>{} << ""
                                                 << "";
  QTest::newRow("completed") << true << QList<QDate>{d5, d20} << "2024-03-05"
                             << "2024-03-20";
  QTest::newRow("completed, nothing given") << false << QList<QDate>{d5, d20} << "2024-03-05"
                                            << "2024-03-20";
  // The order of the taps does not matter: 20 March and then 5 March is reported as 5 to 20 March.
  QTest::newRow("reversed taps") << true << QList<QDate>{d20, d5} << "2024-03-05"
                                 << "2024-03-20";
  QTest::newRow("one day twice") << true << QList<QDate>{d5, d5} << "2024-03-05"
                                 << "2024-03-05";
  QTest::newRow("across months") << true << QList<QDate>{QDate(2024, 11, 28), QDate(2024, 12, 3)}
                                 << "2024-11-28"
                                 << "2024-12-03";
  // A start without an end is not a range, so it is dropped and the given pair is reported
  // unchanged.
  QTest::newRow("only a start keeps the given pair") << true << QList<QDate>{d5} << "2024-01-01"
                                                     << "2024-01-31";
  QTest::newRow("only a start, nothing given") << false << QList<QDate>{d5} << ""
                                               << "";
  // The 5th and 20th complete a range, then the 25th begins a new one that has no end yet. "OK"
  // reports 5 to 20 March, neither the open start nor the given January.
  QTest::newRow("a new start keeps the last range") << true << QList<QDate>{d5, d20, d25} << "2024-03-05"
                                                    << "2024-03-20";
}

void TestDatePickers::rangeConfirm() {
  QFETCH(bool, given);
  QFETCH(QList<QDate>, taps);
  QFETCH(QString, first);
  QFETCH(QString, last);
  AppFixture app;
  showForm(app);
  // Both callbacks hold a share of the log, so it outlives whichever copy of them is destroyed
  // last.
  auto calls = std::make_shared<RangeCalls>();
  platform::Router* router = &app.router();
  std::optional<QString> start;
  std::optional<QString> end;
  if (given) {
    start = QStringLiteral("2024-01-01");
    end = QStringLiteral("2024-01-31");
  }
  QCoro::Task<> task = datePickRangeDesign(
      app.host(), start, end, [calls](QString a, QString b) { calls->log << "confirm " + a + " " + b; },
      [calls, router] {
        calls->log << "after";
        // Closing is the job of this second callback. Without the call the dialog would stay open
        // and the await below would not finish.
        router->back();
      });
  const DateDialog dialog = rangeDialog(app.router());
  QCOMPARE(dialog.title, kRangeTitle);
  QCOMPARE(dialog.picker->mode(), CalendarPicker::Range);
  QCOMPARE(dialog.picker->view(), CalendarPicker::Month);
  // selectDate needs no cell on screen, so the taps may lie in different months and the dialog may
  // have opened on yet another one.
  for (const QDate& day : taps) QVERIFY(dialog.picker->selectDate(day));
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  await(std::move(task));
  // With nothing given and nothing chosen both strings are empty, and the entry is "confirm "
  // followed by one more space. The list compares order and number at once: one confirm, then one
  // after.
  QCOMPARE(calls->log, (QStringList{"confirm " + first + " " + last, "after"}));
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestDatePickers::okLeavesClosingToAfterConfirm() {
  AppFixture app;
  showForm(app);
  int confirmed = 0;
  int after = 0;
  // The callbacks refer to locals of this test, which holds because the task is awaited before
  // they go out of scope.
  QCoro::Task<> task = datePickRangeDesign(
      app.host(), QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"),
      [&](QString, QString) { ++confirmed; }, [&] { ++after; });
  const DateDialog dialog = rangeDialog(app.router());
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCOMPARE(confirmed, 1);
  QCOMPARE(after, 1);
  // Both callbacks have run, yet the same dialog is still open, since this "after" does not call
  // back(). A caller of the range dialog has to close it itself.
  QCOMPARE(app.router().openDialogs(), QList<QWidget*>{dialog.frame});
  app.router().back();
  await(std::move(task));
  // Closing through the router after "OK" must not confirm a second time.
  QCOMPARE(confirmed, 1);
}

void TestDatePickers::rangeDismissCallsNeither_data() {
  QTest::addColumn<bool>("outside");
  QTest::newRow("Cancel") << false;
  QTest::newRow("tap outside") << true;
}

void TestDatePickers::rangeDismissCallsNeither() {
  QFETCH(bool, outside);
  AppFixture app;
  showForm(app);
  int calls = 0;
  // Both callbacks raise the same counter, so a zero at the end rules out either of them.
  QCoro::Task<> task = datePickRangeDesign(
      app.host(), std::nullopt, std::nullopt, [&](QString, QString) { ++calls; }, [&] { ++calls; });
  const DateDialog dialog = rangeDialog(app.router());
  QCOMPARE(dialog.cancel->text(), QStringLiteral("Cancel"));
  // A complete range is chosen before dismissing; otherwise the silence of the callbacks would
  // prove little.
  QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 5)));
  QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 20)));
  if (outside)
    tapOutside(dialog);
  else
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
  await(std::move(task));
  QCOMPARE(calls, 0);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestDatePickers::arrowsMoveByOnePeriod_data() {
  QTest::addColumn<int>("view");
  QTest::addColumn<QDate>("display");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("next");
  QTest::addColumn<QString>("previous");  // from the first period
  const QDate march(2024, 3, 15);
  QTest::newRow("month") << int(CalendarPicker::Month) << march << "March 2024"
                         << "April 2024"
                         << "February 2024";
  // The day shown is the 31st, which February does not have. One step must still land in February
  // 2024 and not skip to March, and the step back from January crosses into 2023.
  QTest::newRow("month over a year's end")
      << int(CalendarPicker::Month) << QDate(2024, 1, 31) << "January 2024"
      << "February 2024"
      << "December 2023";
  QTest::newRow("year") << int(CalendarPicker::Year) << march << "2024"
                        << "2025"
                        << "2023";
  QTest::newRow("decade") << int(CalendarPicker::Decade) << march << "2020 - 2029"
                          << "2030 - 2039"
                          << "2010 - 2019";
  // The century from 2100 can be reached because the last selectable year, 2100, belongs to it,
  // though the other 99 years do not.
  QTest::newRow("century") << int(CalendarPicker::Century) << march << "2000 - 2099"
                           << "2100 - 2199"
                           << "1900 - 1999";
}

void TestDatePickers::arrowsMoveByOnePeriod() {
  QFETCH(int, view);
  QFETCH(QDate, display);
  QFETCH(QString, header);
  QFETCH(QString, next);
  QFETCH(QString, previous);
  CalendarPicker picker;
  picker.setDisplayDate(display);
  picker.setView(CalendarPicker::View(view));
  picker.show();
  auto* title = testing_support::findByName<QAbstractButton>(&picker, "calendarHeader");
  auto* forward = testing_support::findByName<QAbstractButton>(&picker, "calendarNext");
  auto* back = testing_support::findByName<QAbstractButton>(&picker, "calendarPrevious");
  QCOMPARE(title->text(), header);
  QTest::mouseClick(forward, Qt::LeftButton);
  QCOMPARE(title->text(), next);
  QTest::mouseClick(back, Qt::LeftButton);
  // Two steps back after one forward end one period before the start. For March 2024 the header
  // goes to April, back to March and then to February.
  QTest::mouseClick(back, Qt::LeftButton);
  QCOMPARE(title->text(), previous);
  QCOMPARE(int(picker.view()), view);
}

void TestDatePickers::zoomOutAndIn() {
  CalendarPicker picker;
  picker.setDisplayDate(QDate(2024, 3, 15));
  picker.show();
  auto* title = testing_support::findByName<QAbstractButton>(&picker, "calendarHeader");
  // Each click on the header widens the view by one level. The century appears twice because it is
  // the widest: the fourth click must change nothing.
  const QStringList expected{"2024", "2020 - 2029", "2000 - 2099", "2000 - 2099"};
  for (const QString& header : expected) {
    QTest::mouseClick(title, Qt::LeftButton);
    QCOMPARE(title->text(), header);
  }
  QCOMPARE(picker.view(), CalendarPicker::Century);
  // Back in, one cell at a time; nothing was selected on the way.
  clickCellOf(&picker, QDate(2010, 1, 1));
  QCOMPARE(title->text(), QStringLiteral("2010 - 2019"));
  clickCellOf(&picker, QDate(2015, 1, 1));
  QCOMPARE(title->text(), QStringLiteral("2015"));
  // A month cell is the last level of zooming in. Clicking it opens the month and does not select
  // its first day, which the null selection below confirms.
  clickCellOf(&picker, QDate(2015, 6, 1));
  QCOMPARE(title->text(), QStringLiteral("June 2015"));
  QCOMPARE(picker.view(), CalendarPicker::Month);
  QVERIFY(picker.selectedDate().isNull());
  // A neighbour shown around a decade zooms into its own year.
  picker.setView(CalendarPicker::Decade);
  clickCellOf(&picker, QDate(2009, 1, 1));
  QCOMPARE(title->text(), QStringLiteral("2009"));
}

void TestDatePickers::rangeTaps() {
  CalendarPicker picker;
  picker.setMode(CalendarPicker::Range);
  picker.setDisplayDate(QDate(2024, 3, 1));
  picker.show();
  // The spies start after the mode and date are set, so the counts below come from the taps alone.
  QSignalSpy completed(&picker, &CalendarPicker::rangeCompleted);
  QSignalSpy changed(&picker, &CalendarPicker::selectionChanged);
  clickDay(&picker, QDate(2024, 3, 20));
  QCOMPARE(picker.rangeStart(), QDate(2024, 3, 20));
  QVERIFY(picker.rangeEnd().isNull());
  QCOMPARE(completed.count(), 0);
  // The second tap lies before the first. The picker swaps them, so that the start is not after
  // the end, and the signal carries the swapped pair: 5 March first, then 20 March.
  clickDay(&picker, QDate(2024, 3, 5));
  QCOMPARE(picker.rangeStart(), QDate(2024, 3, 5));
  QCOMPARE(picker.rangeEnd(), QDate(2024, 3, 20));
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.at(0).at(0).toDate(), QDate(2024, 3, 5));
  QCOMPARE(completed.at(0).at(1).toDate(), QDate(2024, 3, 20));
  // A tap on a completed range begins a new one: the 25th becomes the start and the old end is
  // cleared. rangeCompleted stays at 1, while selectionChanged has come once per tap and stands at
  // 3.
  clickDay(&picker, QDate(2024, 3, 25));
  QCOMPARE(picker.rangeStart(), QDate(2024, 3, 25));
  QVERIFY(picker.rangeEnd().isNull());
  QCOMPARE(completed.count(), 1);
  QCOMPARE(changed.count(), 3);
  QVERIFY(picker.selectedDate().isNull());
  // Back to single dates: the range goes.
  picker.setMode(CalendarPicker::Single);
  QVERIFY(picker.rangeStart().isNull());
  // Dropping the range counts as a change of selection, and is announced once.
  QCOMPARE(changed.count(), 4);
}

// The columns "previous" and "next" tell whether each arrow is enabled. An arrow is off when the
// period it leads to holds no selectable day.
void TestDatePickers::clampedToTheSelectableYears_data() {
  QTest::addColumn<int>("view");
  QTest::addColumn<QDate>("display");
  QTest::addColumn<QString>("header");
  QTest::addColumn<bool>("previous");
  QTest::addColumn<bool>("next");
  QTest::newRow("first month") << int(CalendarPicker::Month) << QDate(1900, 1, 20) << "January 1900" << false
                               << true;
  QTest::newRow("last month") << int(CalendarPicker::Month) << QDate(2100, 12, 31) << "December 2100" << true
                              << false;
  QTest::newRow("before the first day")
      << int(CalendarPicker::Month) << QDate(1850, 6, 1) << "January 1900" << false << true;
  QTest::newRow("after the last day")
      << int(CalendarPicker::Month) << QDate(2200, 6, 1) << "December 2100" << true << false;
  QTest::newRow("first year") << int(CalendarPicker::Year) << QDate(1900, 7, 1) << "1900" << false << true;
  QTest::newRow("last year") << int(CalendarPicker::Year) << QDate(2100, 7, 1) << "2100" << true << false;
  QTest::newRow("first decade") << int(CalendarPicker::Decade) << QDate(1905, 1, 1) << "1900 - 1909" << false
                                << true;
  // The header names the full decade although 2100 is its only selectable year. The next arrow is
  // off because 2110 lies past the bound.
  QTest::newRow("last decade") << int(CalendarPicker::Decade) << QDate(2100, 1, 1) << "2100 - 2109" << true
                               << false;
  QTest::newRow("first century") << int(CalendarPicker::Century) << QDate(1950, 1, 1) << "1900 - 1999"
                                 << false << true;
  QTest::newRow("last century") << int(CalendarPicker::Century) << QDate(2100, 1, 1) << "2100 - 2199" << true
                                << false;
}

void TestDatePickers::clampedToTheSelectableYears() {
  QFETCH(int, view);
  QFETCH(QDate, display);
  QFETCH(QString, header);
  QFETCH(bool, previous);
  QFETCH(bool, next);
  CalendarPicker picker;
  picker.setView(CalendarPicker::View(view));
  picker.setDisplayDate(display);
  QCOMPARE(picker.headerText(), header);
  QCOMPARE(testing_support::findByName<QAbstractButton>(&picker, "calendarPrevious")->isEnabled(), previous);
  QCOMPARE(testing_support::findByName<QAbstractButton>(&picker, "calendarNext")->isEnabled(), next);
  // Moving against the bound does nothing.
  if (!previous) picker.goPrevious();
  // The methods are called directly because a disabled button would swallow a click; the picker
  // has to hold the bound by itself.
  if (!next) picker.goNext();
  QCOMPARE(picker.headerText(), header);
  // Days outside the bounds cannot be chosen, in either mode.
  for (const auto mode : {CalendarPicker::Single, CalendarPicker::Range}) {
    picker.setMode(mode);
    QVERIFY(!picker.selectDate(QDate(1899, 12, 31)));
    QVERIFY(!picker.selectDate(QDate(2101, 1, 1)));
    QVERIFY(picker.selectedDate().isNull());
    QVERIFY(picker.rangeStart().isNull());
  }
  // Refused days and changes of mode must leave the period shown where it was.
  QCOMPARE(picker.headerText(), header);
}

void TestDatePickers::outerCellsOutsideTheYearsAreInert() {
  CalendarPicker picker;
  picker.setDisplayDate(QDate(1900, 1, 1));
  picker.setView(CalendarPicker::Decade);
  picker.show();
  clickCellOf(&picker, QDate(1899, 1, 1));  // the neighbour before the decade
  QCOMPARE(picker.view(), CalendarPicker::Decade);
  QCOMPARE(picker.headerText(), QStringLiteral("1900 - 1909"));
  picker.setDisplayDate(QDate(2100, 1, 1));
  picker.setView(CalendarPicker::Century);
  // This decade belongs to the century shown but begins after 2100-12-31, so its cell must not
  // open.
  clickCellOf(&picker, QDate(2110, 1, 1));
  QCOMPARE(picker.view(), CalendarPicker::Century);
  // Of the decade 2100 to 2109 just the first year is selectable. One such year is enough for the
  // cell to open.
  clickCellOf(&picker, QDate(2100, 1, 1));
  QCOMPARE(picker.view(), CalendarPicker::Decade);
  QCOMPARE(picker.headerText(), QStringLiteral("2100 - 2109"));
}

void TestDatePickers::boundsGivenByTheCaller_data() {
  QTest::addColumn<QDate>("first");
  QTest::addColumn<QDate>("last");
  QTest::addColumn<int>("view");
  QTest::addColumn<QDate>("display");
  QTest::addColumn<QString>("header");
  QTest::addColumn<bool>("previous");
  QTest::addColumn<bool>("next");
  QTest::addColumn<QDate>("usedFirst");  // the bounds in force
  QTest::addColumn<QDate>("usedLast");
  const QDate from2025(2025, 1, 1);
  const QDate to2030(2030, 1, 1);
  QTest::newRow("before the first month")
      << from2025 << to2030 << int(CalendarPicker::Month) << QDate(2024, 6, 1) << "January 2025" << false
      << true << from2025 << to2030;
  // The bound is the first day of 2030, so January 2030 holds a single selectable day and is still
  // the last month that can be shown. A display date of March 2031 is pulled back to it.
  QTest::newRow("the last month holds one day")
      << from2025 << to2030 << int(CalendarPicker::Month) << QDate(2031, 3, 1) << "January 2030" << true
      << false << from2025 << to2030;
  QTest::newRow("first year") << from2025 << to2030 << int(CalendarPicker::Year) << QDate(2025, 6, 1)
                              << "2025" << false << true << from2025 << to2030;
  QTest::newRow("last year") << from2025 << to2030 << int(CalendarPicker::Year) << QDate(2030, 6, 1) << "2030"
                             << true << false << from2025 << to2030;
  // The decade shown begins in 2020, before the first bound, yet the previous arrow is off: 2010
  // to 2019 has no selectable day. The next arrow is on, since 2030-01-01 is one.
  QTest::newRow("a decade past the first year")
      << from2025 << to2030 << int(CalendarPicker::Decade) << QDate(2027, 1, 1) << "2020 - 2029" << false
      << true << from2025 << to2030;
  QTest::newRow("a century holding both")
      << from2025 << to2030 << int(CalendarPicker::Century) << QDate(2027, 1, 1) << "2000 - 2099" << false
      << false << from2025 << to2030;
  QTest::newRow("up to the first day of a year")
      << QDate(2000, 1, 1) << QDate(2100, 1, 1) << int(CalendarPicker::Month) << QDate(2100, 5, 1)
      << "January 2100" << true << false << QDate(2000, 1, 1) << QDate(2100, 1, 1);
  QTest::newRow("reversed bounds are ignored")
      << to2030 << from2025 << int(CalendarPicker::Month) << QDate(1950, 5, 1) << "May 1950" << true << true
      << QDate(1900, 1, 1) << QDate(2100, 12, 31);
  // A pair with one bad end is refused as a whole. The valid 2025 is not kept either, so May 1950
  // can be shown and the default bounds stay in force.
  QTest::newRow("an invalid end is ignored")
      << from2025 << QDate() << int(CalendarPicker::Month) << QDate(1950, 5, 1) << "May 1950" << true << true
      << QDate(1900, 1, 1) << QDate(2100, 12, 31);
}

void TestDatePickers::boundsGivenByTheCaller() {
  QFETCH(QDate, first);
  QFETCH(QDate, last);
  QFETCH(int, view);
  QFETCH(QDate, display);
  QFETCH(QString, header);
  QFETCH(bool, previous);
  QFETCH(bool, next);
  QFETCH(QDate, usedFirst);
  QFETCH(QDate, usedLast);
  CalendarPicker picker;
  // In range mode both ends can be chosen one after the other, the second completing the range, so
  // one pass proves that each bound is itself selectable.
  picker.setMode(CalendarPicker::Range);
  picker.setBounds({first, last});
  picker.setView(CalendarPicker::View(view));
  // Set after the bounds, so the date is clamped against them and not against the defaults.
  picker.setDisplayDate(display);
  QCOMPARE(picker.minimumDate(), usedFirst);
  QCOMPARE(picker.maximumDate(), usedLast);
  QCOMPARE(picker.headerText(), header);
  QCOMPARE(testing_support::findByName<QAbstractButton>(&picker, "calendarPrevious")->isEnabled(), previous);
  QCOMPARE(testing_support::findByName<QAbstractButton>(&picker, "calendarNext")->isEnabled(), next);
  // The day before the first and the day after the last cannot be chosen; both ends can.
  QVERIFY(!picker.selectDate(usedFirst.addDays(-1)));
  QVERIFY(!picker.selectDate(usedLast.addDays(1)));
  QVERIFY(picker.rangeStart().isNull());
  QSignalSpy completed(&picker, &CalendarPicker::rangeCompleted);
  QVERIFY(picker.selectDate(usedFirst));
  QVERIFY(picker.selectDate(usedLast));
  QCOMPARE(completed.count(), 1);
  QCOMPARE(picker.rangeStart(), usedFirst);
  QCOMPARE(picker.rangeEnd(), usedLast);
}

void TestDatePickers::narrowerBoundsDropAChoiceOutside() {
  CalendarPicker picker;
  QVERIFY(picker.selectDate(QDate(2026, 5, 10)));
  // Created after the choice, since selecting a day can itself move the month shown. From here on
  // the count reflects setBounds alone.
  QSignalSpy shown(&picker, &CalendarPicker::displayDateChanged);
  // Bounds that still hold the day keep it and the month shown.
  picker.setBounds({QDate(2026, 1, 1), QDate(2026, 12, 31)});
  QCOMPARE(picker.selectedDate(), QDate(2026, 5, 10));
  QCOMPARE(shown.count(), 0);
  // Bounds that leave it out drop it and show their nearest month.
  picker.setBounds({QDate(2027, 1, 1), QDate(2028, 12, 31)});
  QVERIFY(picker.selectedDate().isNull());
  QCOMPARE(picker.displayDate(), QDate(2027, 1, 1));
  QCOMPARE(shown.count(), 1);
}

void TestDatePickers::picturesInBothModes() {
  for (const bool dark : {false, true}) {
    AppFixture app({800, 600}, {{"isDarkMode", dark}});
    // Makes sure the setting took effect; otherwise the dark round would just repeat the light
    // one.
    QVERIFY(isDarkModeInForce() == dark);
    TextController* field = showForm(app);
    // The ground under the range band, from which the colour of the days between the ends is
    // worked out below.
    const QColor card = dark ? AppColors::darkSurface() : QColor(Qt::white);
    const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");

    QCoro::Task<> single = datePickSingle(app.host(), field, QDate(2024, 3, 1));
    DateDialog dialog = singleDialog(app.router());
    QCOMPARE(dialog.picker->looks().today, dark ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(dialog.picker->looks().dayText, QColor(Qt::black));
    dialog.picker->setToday(QDate(2024, 3, 8));  // today inside the picture
    QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 5)));
    QTRY_VERIFY(!dialog.frame->graphicsEffect());  // it has finished entering
    QImage picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath("date-single" + suffix)));
    QCOMPARE(pixelOf(picture, app, dialog.picker, {180, 4}), AppColors::accent());
    // The probe sits 11 pixels below the centre of the cell, so that it reads the fill and not a
    // stroke of the day's number.
    const QPoint chosen = dialog.picker->cellRect(QDate(2024, 3, 5)).center() + QPoint(0, 11);
    QCOMPARE(pixelOf(picture, app, dialog.picker->grid(), chosen), AppColors::accent());
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
    await(std::move(single));

    // Empty callbacks will do here because the dialog is left through its cancel button, which
    // calls neither.
    QCoro::Task<> range = datePickRangeDesign(app.host(), std::nullopt, std::nullopt, {}, {});
    // The variable is filled anew: its old pointers belong to the dialog just closed.
    dialog = rangeDialog(app.router());
    dialog.picker->setToday(QDate(2024, 3, 8));
    // No month was passed to this dialog. Selecting the day also brings March 2024 into view,
    // which cellRect relies on below. The later day comes first, so the picture shows a swapped
    // range, 11 to 14 March.
    QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 14)));
    QVERIFY(dialog.picker->selectDate(QDate(2024, 3, 11)));
    QTRY_VERIFY(!dialog.frame->graphicsEffect());
    picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath("date-range" + suffix)));
    QCOMPARE(pixelOf(picture, app, dialog.picker, {180, 4}), AppColors::accent());
    for (const QDate end : {QDate(2024, 3, 11), QDate(2024, 3, 14)}) {
      const QPoint inEnd = dialog.picker->cellRect(end).center() + QPoint(0, 11);
      QCOMPARE(pixelOf(picture, app, dialog.picker->grid(), inEnd), AppColors::accent());
    }
    // The days between lie on the accent at half opacity over the card.
    const QPoint between = dialog.picker->cellRect(QDate(2024, 3, 12)).center() + QPoint(0, 11);
    const QColor seen = pixelOf(picture, app, dialog.picker->grid(), between);
    // The tolerance of 2 per channel absorbs the rounding of the blend, which halfOver does not
    // copy exactly.
    QVERIFY2(near(seen, halfOver(AppColors::accent(), card), 2), qPrintable(seen.name()));
    QTest::mouseClick(dialog.cancel, Qt::LeftButton);
    await(std::move(range));
  }
}

// Opened from its field with Enter, the picker has the keys: Enter in it opens no second picker, Tab
// stays inside it, the arrows choose a day and Enter takes it; Escape closes it. Either way the
// focus is back on the field.
void TestDatePickers::pickerOwnsTheKeyboard() {
  AppFixture app;
  CustomTextFormField* field = nullptr;
  TextController* date = nullptr;
  // The builder stores both pointers in the test's locals, so they are null until offAllNamed has
  // built the page.
  app.addPage("/home", [&](platform::PageContext&, QWidget* page) {
    date = new TextController(page);
    CustomTextFormField::Options options;
    options.keyboard = KeyboardKind::none;
    options.objectName = "dateField";
    AppHost* host = &app.host();
    // The init capture copies the pointer as it is now, so date must be created above this line; a
    // capture by reference would tie the field to a local of the test. The task is handed to spawn
    // and not kept, so the test has nothing to await and watches the router instead.
    options.onTap = [host, date = date] { platform::spawn("picking a date", datePickSingle(*host, date)); };
    field = new CustomTextFormField(date, options, page);
  });
  app.router().offAllNamed("/home");
  QWidget* window = &app.window();
  // Key presses and focus go to the active window, so this has to come before setFocus.
  QVERIFY(testing_support::activate(window));
  field->editor()->setFocus();
  testing_support::press(window, Qt::Key_Return);
  QTRY_COMPARE(app.router().stackNames().last(), "dialog:" + kSingleTitle);
  const DateDialog dialog = singleDialog(app.router());
  QCOMPARE(testing_support::focused(), dialog.picker->grid());
  testing_support::press(window, Qt::Key_Return);  // no day chosen: "OK" does nothing yet
  QVERIFY(testing_support::runPosted());
  // Still one dialog: Enter neither closed this one nor reached the field underneath, which would
  // have opened another.
  QCOMPARE(app.router().openDialogs().size(), 1);
  // Focus starts on the grid, so three presses go once around and return to it. The casts give the
  // list a single element type, which a braced list in a loop needs.
  for (QWidget* next :
       {static_cast<QWidget*>(dialog.cancel), static_cast<QWidget*>(dialog.ok), dialog.picker->grid()}) {
    testing_support::press(window, Qt::Key_Tab);
    QCOMPARE(testing_support::focused(), next);
  }
  testing_support::press(window, Qt::Key_Escape);
  QVERIFY(app.router().openDialogs().isEmpty());
  QCOMPARE(testing_support::focused(), field->editor());
  QCOMPARE(date->text(), QString());

  // Again, a week and a day on from today, and taken with Enter.
  testing_support::press(window, Qt::Key_Space);
  QTRY_COMPARE(app.router().stackNames().last(), "dialog:" + kSingleTitle);
  // With nothing selected the arrows count from today: Down adds 7 days and Right adds 1, 8 in
  // all. Opened on 5 March 2024, the field would read "2024-3-13".
  testing_support::press(window, Qt::Key_Down);
  testing_support::press(window, Qt::Key_Right);
  // The same key that did nothing in the first round now takes the day and closes the dialog,
  // because the arrows have chosen one.
  testing_support::press(window, Qt::Key_Return);
  QVERIFY(app.router().openDialogs().isEmpty());
  QCOMPARE(date->text(), QDate::currentDate().addDays(8).toString("yyyy-M-d"));
  QCOMPARE(testing_support::focused(), field->editor());
}

// Whatever key the picker takes, the window shows it at once: what is on screen (the window's own
// pixels, not a fresh rendering) comes to match the picker's state without another key.
void TestDatePickers::pickerRepaintsAfterEachKey() {
  AppFixture app;
  CustomTextFormField* field = nullptr;
  TextController* date = nullptr;
  app.addPage("/home", [&](platform::PageContext&, QWidget* page) {
    date = new TextController(page);
    CustomTextFormField::Options options;
    options.keyboard = KeyboardKind::none;
    options.objectName = "dateField";
    AppHost* host = &app.host();
    options.onTap = [host, date = date] { platform::spawn("picking a date", datePickSingle(*host, date)); };
    field = new CustomTextFormField(date, options, page);
  });
  app.router().offAllNamed("/home");
  QWidget* window = &app.window();
  QVERIFY(testing_support::activate(window));
  field->editor()->setFocus();
  // Compares what the screen holds with a new rendering of the window. Both are converted to one
  // format because images of different formats do not compare as equal; RGB32 also leaves alpha
  // out of it.
  const auto shownAsItIs = [window] {
    const QImage shown =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == fresh;
  };
  // The two must agree before the first key, or a later mismatch could not be put down to that
  // key.
  QTRY_VERIFY(shownAsItIs());
  testing_support::press(window, Qt::Key_Return);
  QTRY_COMPARE(app.router().stackNames().last(), "dialog:" + kSingleTitle);
  QTRY_VERIFY(shownAsItIs());
  // Return comes first, while no day is chosen and it cannot close the dialog. Later in the list
  // it would take the day and end the loop's subject early.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Down}) {
    testing_support::press(window, key);
    // Polls without sending another key, so a repaint that waits for the next key runs into the
    // timeout. The message gives the key code in hex, for example 1000004 for Return.
    QTRY_VERIFY2(shownAsItIs(), qPrintable(QString::number(key, 16)));
  }
  testing_support::press(window, Qt::Key_Return);
  QVERIFY(app.router().openDialogs().isEmpty());
  // The day depends on today's date and on the keys above, so the test just asks that something
  // was written.
  QVERIFY(!date->text().isEmpty());
  // Closing must repaint as well: the page has to show again where the dialog and its barrier
  // were.
  QTRY_VERIFY(shownAsItIs());
}

// Supplies main(), which creates the application object and runs the test class. The .moc file has
// to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestDatePickers)
#include "tst_date_pickers.moc"
