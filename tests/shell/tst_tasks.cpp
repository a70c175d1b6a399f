// The tasks of "/TaskAndNotesView": the stored map, ids that no stored task shares even under a
// burst of saves, the form's checks as a table (a daylight-saving gap under a fixed zone among
// them), and on the screen a task saved with its reminder, deleted with it, and of two tasks of
// older builds that share an id the one whose icon was pressed.
#include "picture_checks.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/myservice/my_service.h"
#include "control/notification/notification_service.h"
#include "control/tasks/task_form_con.h"
#include "control/tasks/task_view_controller.h"
#include "model/class/task_model.h"
#include "plugins/local_notifications/local_notifications_plugin.h"
#include "plugins/local_notifications/notification_sink.h"
#include "plugins/timezone/timezone_plugin.h"
#include "view/tasks/task_and_notes_view.h"
#include "view/tasks/task_form_view.h"
#include "view/tasks/tasks_page_view.h"

#include "model/design/customtextformfield.h"
#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/feedback/feedback.h"
#include "platform/state/nested_navigator.h"

#include "platform/widgets/async_button.h"
#include "platform/widgets/calendar_picker.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/month_calendar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <cstdlib>
#include <ctime>

using namespace testing_support;

namespace {
// A reminder that falls due while a test runs is dropped here; the tests read the list of pending
// reminders instead of looking for one on the screen.
struct NoSink : NotificationSink {
  void show(const Reminder&) override {}
};

// Made before the application, which keeps its reminders there.
struct RemindersFolder {
  // Removed from disk with the object, so no run sees the reminders of another.
  QTemporaryDir folder;
};

// What stands where the box "task" keeps its file when the tab opens it.
enum class TaskFile { whole, damaged, unusable };

// The order of the bases matters: RemindersFolder comes first, so its folder exists when
// ScreenFixture's constructor runs and is removed only after the application is gone. Swapped, the
// callback built in options() could read a folder not yet constructed.
struct Tasks : RemindersFolder, ScreenFixture {
  // The file of the box is put in place first and the route opened after it, since the tab reads
  // the box as it opens. The constructor then waits until loading has ended, so a test can use
  // box(), controller() and tasksPage() at once.
  explicit Tasks(const QList<platform::OrderedMap>& stored = {}, TaskFile file = TaskFile::whole,
                 bool dark = false, int width = 1000)
      : ScreenFixture(options(this, dark, width)) {
    const QString path = store()->filePath(QStringLiteral("task"));
    if (file == TaskFile::damaged) {
      QFile garbage(path);
      // These bytes form no readable box, so opening it has to set the file aside;
      // aDamagedTaskFileIsToldOnce looks for the copy.
      if (garbage.open(QIODevice::WriteOnly)) garbage.write(QByteArray(4096, 'x'));
    } else if (file == TaskFile::unusable) {
      // A path that cannot become a file: a read-only folder is still writable for root.
      QDir().mkpath(path);
    } else {
      // The box may be open already, and then that same object is filled; it is opened here only
      // when box() finds none.
      platform::Box* box = store()->box(QStringLiteral("task"));
      if (!box) box = store()->openBox(QStringLiteral("task"));
      for (const platform::OrderedMap& task : stored) box->add(QVariant::fromValue(task));
    }
    open(QStringLiteral("/TaskAndNotesView"));
    // The order of the conditions guards the pointers: the controller is looked at only once the
    // page is there, and its members only once it exists itself.
    QTRY_VERIFY(tasksPage() && controller() && controller()->box && !controller()->isLoading);
  }
  // Static because it runs in the initializer list, before the ScreenFixture part exists. It only
  // stores `self` in the callback, and the one member read through it, the folder, belongs to the
  // base already built.
  static Options options(Tasks* self, bool dark, int width) {
    Options options;
    options.windowSize = QSize(width, 700);
    options.session.insert("isDarkMode", dark);
    options.beforeStart = [self](AppHost& host) {
      // This zone name goes to the timezone plugin only. Local QDateTime values follow the TZ
      // variable that initTestCase sets to Europe/Berlin, so the two differ on purpose-built
      // ground: the gap in the tables is Berlin's.
      timezone_plugin::registerWith(host.channels(), QStringLiteral("Asia/Baghdad"));
      LocalNotificationsOptions reminders;
      reminders.filePath = QDir(self->folder.path()).absoluteFilePath("reminders.json");
      reminders.sink = std::make_shared<NoSink>();
      LocalNotificationsPlugin::registerWith(host.channels(), &host.engine(), reminders);
    };
    return options;
  }
  platform::BoxStore* store() { return host().registry().find<MyService>()->boxStore(); }
  platform::Box* box() { return store()->box(QStringLiteral("task")); }
  // The base's template has to be named with ScreenFixture:: here, because this method of the same
  // name hides it inside the struct.
  TaskViewController* controller() { return ScreenFixture::controller<TaskViewController>(); }
  TaskFormCon* form() { return ScreenFixture::controller<TaskFormCon>(); }
  // Null while another page, such as the new-task form, is the current one.
  TaskAndNotesView* screen() { return qobject_cast<TaskAndNotesView*>(page()); }
  // The tasks page is not a page of the main router but of the navigator nested in the screen. The
  // result is null while the form covers the screen, so waiting for it also tells that the form
  // has been left.
  TasksPageView* tasksPage() {
    return screen() ? qobject_cast<TasksPageView*>(screen()->navigator()->router().currentPage()) : nullptr;
  }
  // The plugin answers asynchronously; await turns the answer into a plain list. Each call asks
  // again, so it can be repeated inside a QTRY_ macro.
  QList<PendingNotification> pending() {
    return await(NotificationService::instance(host()).localNotifications.pendingNotificationRequests());
  }
  // Hidden cards are left out, as the page may hold some that are not on show. Visibility is taken
  // relative to the page, so it does not depend on the window itself being shown. The pointers
  // hold only until the list is rebuilt, which is why the tests call this anew instead of keeping
  // the result.
  QList<QWidget*> cards() {
    QList<QWidget*> shown;
    for (QWidget* card : tasksPage()->findChildren<QWidget*>("taskCard"))
      if (card->isVisibleTo(tasksPage())) shown << card;
    return shown;
  }
};

// Builds the map through TaskModel::toMap, so stored tasks have the form the application writes
// itself. The notes stay empty, and the seconds of `start` are lost on the way.
platform::OrderedMap storedTask(qint64 id, const char* name, const QDateTime& start) {
  TaskModel task;
  task.id = id;
  task.name = QString::fromUtf8(name);
  task.startDate = start;
  task.color = TaskFormCon::kAccent;
  return task.toMap();
}

// The new-task form, opened from the tasks tab as the user does.
bool openForm(Tasks& w) {
  // The click only starts the navigation. The wait asks for both the page and its controller,
  // since callers go straight on to the text controllers of w.form().
  QTest::mouseClick(w.tasksPage()->findChild<QPushButton*>("taskAdd"), Qt::LeftButton);
  return QTest::qWaitFor([&w] { return qobject_cast<TaskFormView*>(w.page()) && w.form(); });
}

// Taps the form's field named `name`; returns the dialog it opened (null when none did).
QWidget* tapField(Tasks& w, const QString& name) {
  auto* field = w.find<CustomTextFormField>(name);
  if (!field) return nullptr;
  // The click goes to the inner editor, which is the widget that receives the user's press, not to
  // the field around it.
  QTest::mouseClick(field->editor(), Qt::LeftButton);
  if (!QTest::qWaitFor([&w] { return !w.router().openDialogs().isEmpty(); })) return nullptr;
  return w.router().openDialogs().last();
}

// What the list under the calendar shows, in order: "# <heading>" for a heading, else a task's name.
QStringList shownRows(TasksPageView* page) {
  // Reads the rows through the list itself, so the order compared is the one the user scrolls
  // through. A row with any other object name is passed over.
  QStringList rows;
  // The rows are built as they come into view: each is shown in turn.
  auto* list = page->findChild<platform::CardList*>("tasksList");
  // count() takes in headings as well as tasks, and the row widget is used before the next showRow
  // call, so nothing relies on an earlier row staying built.
  for (int i = 0; i < list->count(); ++i) {
    QWidget* row = list->showRow(i);
    if (row->objectName() == QLatin1String("tasksHeading"))
      rows << "# " + qobject_cast<QLabel*>(row)->text();
    else if (row->objectName() == QLatin1String("taskCard"))
      rows << row->findChild<QLabel*>("taskSubject")->text();
  }
  return rows;
}

// Six tasks from Friday 30 April to Thursday 3 June 2027 (2 May 2027 is a Sunday), stored out of
// order: the list orders them by start.
QList<platform::OrderedMap> springTasks() {
  // A to E follow the starts, while F, stored last, is the earliest of all. B and C share 2 May
  // with the later one stored first, so a list in stored order would show B before C and fail.
  return {storedTask(1, "B", QDateTime(QDate(2027, 5, 2), QTime(10, 0))),
          storedTask(2, "E", QDateTime(QDate(2027, 6, 3), QTime(7, 0))),
          storedTask(3, "C", QDateTime(QDate(2027, 5, 2), QTime(8, 0))),
          storedTask(4, "A", QDateTime(QDate(2027, 5, 1), QTime(9, 0))),
          storedTask(5, "D", QDateTime(QDate(2027, 5, 8), QTime(23, 30))),
          storedTask(6, "F", QDateTime(QDate(2027, 4, 30), QTime(18, 0)))};
}

// Tomorrow lies ahead at whatever hour the tests run, so a reminder set for it is still pending
// when it is counted.
QDateTime tomorrowAt(int hour) { return QDateTime(QDate::currentDate().addDays(1), QTime(hour, 0)); }
}  // namespace

// Qt Test calls initTestCase first and then the other slots, running a test once for each row of
// the slot with the same name and "_data". Every test that needs the screen builds its own Tasks,
// and so starts from a fresh application and box.
class TestTasks : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void mapStoredInOrderAndReadBack();
  void idsStayUniqueUnderABurst();
  void startFromTheTexts_data();
  void startFromTheTexts();
  void formChecks_data();
  void formChecks();
  void savedWithReminderAndDeletedWithIt();
  void sharedIdsDeleteOnlyThePressedTask();
  void closingTheFormAddsNothing();
  void aTaskThatCannotBeStoredKeepsTheForm();
  void aDamagedTaskFileIsToldOnce();
  void formLabelsReadInBothThemes_data();
  void formLabelsReadInBothThemes();
  void datePickedWithinItsYears_data();
  void datePickedWithinItsYears();
  void timePicked_data();
  void timePicked();
  void startToTextsAndBack_data();
  void startToTextsAndBack();
  void tasksShownPerView_data();
  void tasksShownPerView();
  void arrowsMoveTheWeekAndTheMonth_data();
  void arrowsMoveTheWeekAndTheMonth();
  void aLongSubjectEndsInAnEllipsis();
};

void TestTasks::initTestCase() {
  // A zone with a daylight-saving gap: on 2027-03-28 the clock goes from 02:00 to 03:00.
  qputenv("TZ", "Europe/Berlin");
  // Makes the C library read TZ again; a zone it had already taken up could otherwise stay in use
  // for local times.
  tzset();
}

// Follows one task from the model to the map, through a file and back. The start carries 15
// seconds on purpose: 14:30:15 has to be written as 14:30:00.000 and read back as 14:30.
void TestTasks::mapStoredInOrderAndReadBack() {
  const platform::OrderedMap map = storedTask(42, "call", QDateTime(QDate(2025, 3, 7), QTime(14, 30, 15)));
  QStringList keys;
  // An entry is a pair of key and value, and the loop keeps the map's own order, which the
  // comparison below depends on, as do the positions 3 and 4 after it.
  for (const auto& entry : map) keys << entry.first;
  QCOMPARE(keys, (QStringList{"id", "name", "notes", "startDate", "color"}));
  QCOMPARE(map[3].second.toString(), QStringLiteral("2025-03-07T14:30:00.000"));
  // The colour is kept as a positive 64-bit number. 0xFFF1CCB3 does not fit a signed 32-bit
  // integer and would turn negative in one.
  QCOMPARE(map[4].second.toLongLong(), qint64(0xFFF1CCB3));

  QTemporaryDir dir;
  platform::BoxStore store(dir.path());
  store.openBox("task")->add(QVariant::fromValue(map));
  // A second store on the same folder has no box open yet, so what it returns has to come from the
  // file and not from the first store's memory.
  platform::BoxStore reopened(dir.path());
  Q_UNUSED(store);
  // The value comes back as a QVariantMap, which sorts its keys; the stored order is gone, and
  // fromMap has to find its values by key.
  const QVariantMap back = reopened.openBox("task")->values().first().toMap();
  const std::optional<TaskModel> task = TaskModel::fromMap(back);
  QVERIFY(task);
  QCOMPARE(task->id, 42);
  QCOMPARE(task->startDate, QDateTime(QDate(2025, 3, 7), QTime(14, 30)));
  QCOMPARE(task->notes, QString());
  // Empty notes stay empty, as just checked; the text "No Notes" stands in only when the key is
  // absent, which is made so here.
  QVariantMap noNotes = back;
  noNotes.remove("notes");
  QCOMPARE(TaskModel::fromMap(noNotes)->notes, QStringLiteral("No Notes"));
}

// Passes the same set of used ids from one call to the next, as a burst of saves would. The id is
// the moment's remainder within the range, moved up by one as long as it is taken.
void TestTasks::idsStayUniqueUnderABurst() {
  QSet<qint64> used;
  // Saved in the same millisecond, and a multiple of 100 seconds apart: each takes its own id.
  const qint64 moments[] = {1'700'000'012'345, 1'700'000'012'345, 1'700'000'112'345, 1'700'000'099'999};
  for (qint64 moment : moments) {
    // 1'700'000'012'345 gives 12345 and, the second time, 12346. The third moment, 100'000 ms
    // later, leaves the same remainder and moves on to 12347; the last gives 99999 straight away.
    const std::optional<qint64> id = TaskModel::freeId(moment, used);
    // The optional is tested before it is read, as freeId can return no id at all.
    QVERIFY(id && *id >= 0 && *id < TaskModel::kIdRange);
    QVERIFY(!used.contains(*id));
    used.insert(*id);
  }
  QCOMPARE(used, (QSet<qint64>{12345, 12346, 12347, 99999}));
  // With 99999 taken, the next candidate would leave the range, so the search goes on from 0.
  QCOMPARE(TaskModel::freeId(99'999, {99999}), 0);
}

// An invalid QDateTime in the column "start" marks texts that buildStart has to refuse.
void TestTasks::startFromTheTexts_data() {
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<bool>("shifted");
  const QDate day(2027, 5, 4);
  QTest::newRow("12:00 AM is midnight") << "2027-05-04"
                                        << "12:00 AM" << QDateTime(day, QTime(0, 0)) << false;
  QTest::newRow("12:00 PM is noon") << "2027-05-04"
                                    << "12:00 PM" << QDateTime(day, QTime(12, 0)) << false;
  QTest::newRow("12:30 AM") << "2027-05-04"
                            << "12:30 AM" << QDateTime(day, QTime(0, 30)) << false;
  QTest::newRow("1:05 PM") << "2027-05-04"
                           << "1:05 PM" << QDateTime(day, QTime(13, 5)) << false;
  // 2:30 does not exist on that day. The start becomes 3:00, the first minute after the gap, and
  // not 3:30, as adding the skipped hour would give.
  QTest::newRow("in the gap") << "2027-03-28"
                              << "2:30 AM" << QDateTime(QDate(2027, 3, 28), QTime(3, 0)) << true;
  QTest::newRow("typed date") << "4 May"
                              << "1:05 PM" << QDateTime() << false;
  QTest::newRow("typed time") << "2027-05-04"
                              << "13:05" << QDateTime() << false;
  // The hour goes from 1 to 12 beside AM or PM, so 13 is refused even with a marker, just as
  // "13:05" is refused for having none.
  QTest::newRow("hour 13") << "2027-05-04"
                           << "13:05 PM" << QDateTime() << false;
}

void TestTasks::startFromTheTexts() {
  QFETCH(QString, date);
  QFETCH(QString, time);
  QFETCH(QDateTime, start);
  QFETCH(bool, shifted);
  // Starts as false because the refused rows expect false too: a refusal must not report a shift.
  bool wasShifted = false;
  const std::optional<QDateTime> built = TaskFormCon::buildStart(date, time, &wasShifted);
  QCOMPARE(built.has_value(), start.isValid());
  if (built) {
    QCOMPARE(*built, start);
    // startText returning an empty text would mean a start that cannot be written, so each start
    // built here has to yield one.
    QCOMPARE(TaskModel::startText(*built).isEmpty(), false);
  }
  QCOMPARE(wasShifted, shifted);
}

// "told" is the snackbar text, empty when none may appear, and "saved" tells whether the form
// closes with a task stored. The two are independent: a refusal can be silent and a save can come
// with a message.
void TestTasks::formChecks_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("told");
  QTest::addColumn<bool>("saved");
  const QString tomorrow = TaskFormCon::dateText(QDate::currentDate().addDays(1));
  const QString yesterday = TaskFormCon::dateText(QDate::currentDate().addDays(-1));
  // The text drops the seconds, so at 10:15:40 it says 10:15, which is already past. Rows are
  // built before the first of them runs, and the delay only makes this minute older.
  const QString thisMinute = TaskFormCon::timeText(QTime::currentTime());
  const QString today = TaskFormCon::dateText(QDate::currentDate());
  // Without a title the save is refused with no snackbar at all, hence the empty text.
  QTest::newRow("no title") << "" << tomorrow << "9:00 AM"
                            << "" << false;
  QTest::newRow("no date") << "call"
                           << ""
                           << "9:00 AM"
                           << "Please select all date and time fields" << false;
  QTest::newRow("no time") << "call" << tomorrow << ""
                           << "Please select all date and time fields" << false;
  QTest::newRow("past") << "call" << yesterday << "9:00 AM"
                        << "Start time must be after current time" << false;
  QTest::newRow("this minute") << "call" << today << thisMinute << "Start time must be after current time"
                               << false;
  QTest::newRow("future") << "call" << tomorrow << "9:00 AM"
                          << "" << true;
  // The year is far ahead because a start in the past would be refused before the gap matters. 29
  // March 2099 is the last Sunday of its month, when Berlin's clock skips from 2:00 to 3:00. This
  // is the one row with both a message and a stored task.
  QTest::newRow("gap") << "call"
                       << "2099-03-29"
                       << "2:30 AM"
                       << "The clock skips that time; the task starts at 3:00 AM" << true;
}

void TestTasks::formChecks() {
  QFETCH(QString, title);
  QFETCH(QString, date);
  QFETCH(QString, time);
  QFETCH(QString, told);
  QFETCH(bool, saved);
  Tasks w;
  QTest::mouseClick(w.tasksPage()->findChild<QPushButton*>("taskAdd"), Qt::LeftButton);
  QTRY_VERIFY(qobject_cast<TaskFormView*>(w.page()));
  auto* form = w.form();
  // The texts are set past the pickers, so a row can hold an empty field or a past day whatever
  // the pickers would allow.
  form->titleController.setText(title);
  form->dateController.setText(date);
  form->timeController.setText(time);
  w.find<platform::AsyncButton>("taskSave")->click();
  if (saved) {
    QTRY_VERIFY(!qobject_cast<TaskFormView*>(w.page()));
    QTRY_COMPARE(w.box()->size(), 1);
  } else {
    // Work posted by the press has to run first; checked at once, an unchanged page and an empty
    // box would prove nothing.
    QVERIFY(runPosted());
    QVERIFY(qobject_cast<TaskFormView*>(w.page()));
    QCOMPARE(w.box()->size(), 0);
  }
  // For a row without a message this one reading decides, after the wait above. A row with a
  // message reads the list again until the text appears, since it may come later than the save.
  const QStringList shown = w.probe->shownSnackbarMessages();
  if (told.isEmpty())
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
  else
    QTRY_COMPARE(w.probe->shownSnackbarMessages(), QStringList{told});
}

// Runs the whole path: the form stores the task and schedules its reminder, the tasks page shows
// the card, and its delete button takes away both. The id in the stored map is what ties the
// reminder to the task.
void TestTasks::savedWithReminderAndDeletedWithIt() {
  Tasks w;
  QTest::mouseClick(w.tasksPage()->findChild<QPushButton*>("taskAdd"), Qt::LeftButton);
  QTRY_VERIFY(qobject_cast<TaskFormView*>(w.page()));
  auto* form = w.form();
  // An Arabic title checks that text outside Latin-1 passes unchanged through the box and into the
  // reminder's body.
  form->titleController.setText(QStringLiteral("زيارة"));
  form->dateController.setText(TaskFormCon::dateText(QDate::currentDate().addDays(1)));
  form->timeController.setText(QStringLiteral("2:05 PM"));
  w.find<QWidget>("taskNotification")->setProperty("checked", true);
  form->selectColore(3);
  w.find<platform::AsyncButton>("taskSave")->click();
  QTRY_COMPARE(w.box()->size(), 1);
  const std::optional<TaskModel> task = TaskModel::fromMap(w.box()->values().first().toMap());
  QVERIFY(task);
  QCOMPARE(task->startDate, QDateTime(QDate::currentDate().addDays(1), QTime(14, 5)));
  QCOMPARE(task->color, QRgb(0xFFF44336));
  // Read only after the box holds the task, and compared by id: a reminder under another id could
  // not be found again when the task is deleted.
  const QList<PendingNotification> pending = w.pending();
  QCOMPARE(pending.size(), 1);
  QCOMPARE(pending.first().id, task->id);
  QCOMPARE(pending.first().title, QStringLiteral("Task Reminder"));
  QCOMPARE(pending.first().body, QStringLiteral("زيارة"));

  // The page lists the tasks of the selected day, so tomorrow has to be selected before the card
  // can appear.
  w.tasksPage()->calendar()->setSelectedDate(QDate::currentDate().addDays(1));
  QTRY_COMPARE(w.cards().size(), 1);
  // The card shows the 24-hour time although the form took "2:05 PM".
  QCOMPARE(w.cards().first()->findChild<QLabel*>("taskTime")->text(), QStringLiteral("Time: 14:05"));
  QTest::mouseClick(w.cards().first()->findChild<QToolButton*>("taskDelete"), Qt::LeftButton);
  QTRY_COMPARE(w.box()->size(), 0);
  // Waited for separately, because the cancelled reminder may leave the plugin's list after the
  // task has left the box.
  QTRY_VERIFY(w.pending().isEmpty());
}

// Both tasks have the id 7, so a deletion by id alone could hit the wrong one. The later card is
// pressed, and the first stored task has to remain.
void TestTasks::sharedIdsDeleteOnlyThePressedTask() {
  Tasks w({storedTask(7, "first", tomorrowAt(9)), storedTask(7, "second", tomorrowAt(10))});
  // Stored maps bring no reminder with them, so one is scheduled directly under the shared id;
  // await makes sure it is in place before the deletion.
  await(NotificationService::instance(w.host()).showScheduledNotification(7, tomorrowAt(10), "second"));
  w.tasksPage()->calendar()->setSelectedDate(QDate::currentDate().addDays(1));
  QTRY_COMPARE(w.cards().size(), 2);
  // Makes certain that the card about to be pressed is the second task's; the check on the name
  // left in the box means nothing otherwise.
  QCOMPARE(w.cards()[1]->findChild<QLabel*>("taskSubject")->text(), QStringLiteral("second"));
  QTest::mouseClick(w.cards()[1]->findChild<QToolButton*>("taskDelete"), Qt::LeftButton);
  QTRY_COMPARE(w.box()->size(), 1);
  QCOMPARE(TaskModel::fromMap(w.box()->values().first().toMap())->name, QStringLiteral("first"));
  // The task left still has the id, and the reminder stays with it.
  QCOMPARE(w.pending().size(), 1);
}

void TestTasks::closingTheFormAddsNothing() {
  Tasks w;
  QTest::mouseClick(w.tasksPage()->findChild<QPushButton*>("taskAdd"), Qt::LeftButton);
  QTRY_VERIFY(qobject_cast<TaskFormView*>(w.page()));
  w.form()->titleController.setText("call");
  w.router().back();
  QTRY_VERIFY(w.tasksPage());
  // Lets a save that leaving the form might have posted take effect before the box is counted.
  QVERIFY(runPosted());
  QCOMPARE(w.box()->size(), 0);
}

// A folder stands where the file should be, so the box opens but cannot write. Saving then has to
// fail visibly and leave nothing half done.
void TestTasks::aTaskThatCannotBeStoredKeepsTheForm() {
  Tasks w({}, TaskFile::unusable);
  // Confirms the setup: with a working file the save below would succeed and the test would check
  // something else.
  QVERIFY(!w.box()->isSavedToFile());
  QVERIFY(openForm(w));
  w.form()->titleController.setText("call");
  w.form()->dateController.setText(TaskFormCon::dateText(QDate::currentDate().addDays(1)));
  w.form()->timeController.setText("9:00 AM");
  // The reminder is asked for too, so that the last check shows none outlives the failed save.
  w.find<QWidget>("taskNotification")->setProperty("checked", true);
  w.find<platform::AsyncButton>("taskSave")->click();
  // The probe reports a dialog as its title and its text joined by "|".
  QTRY_COMPARE(w.probe->toldDialogs(),
               QStringList{"Attention !!|The task could not be saved on this device. Please try again."});
  // The form stays with what was typed; nothing is kept, and no reminder of it is left.
  QVERIFY(runPosted());
  QVERIFY(qobject_cast<TaskFormView*>(w.page()));
  QCOMPARE(w.form()->titleController.text(), QStringLiteral("call"));
  QCOMPARE(w.form()->timeController.text(), QStringLiteral("9:00 AM"));
  QCOMPARE(w.box()->size(), 0);
  QTRY_VERIFY(w.pending().isEmpty());
}

void TestTasks::aDamagedTaskFileIsToldOnce() {
  Tasks w({}, TaskFile::damaged);
  // The damaged file was already renamed while the constructor waited for the tab to load. The end
  // of the new name varies, hence the pattern.
  const QStringList aside = QDir(w.store()->directory()).entryList({"task.box.damaged-*"}, QDir::Files);
  QCOMPARE(aside.size(), 1);
  // The dialog names the path in the platform's own notation, so the expected text has to be
  // converted in the same way.
  const QString where = QDir::toNativeSeparators(QDir(w.store()->directory()).filePath(aside.first()));
  QTRY_COMPARE(
      w.probe->toldDialogs(),
      QStringList{"Attention !!|The stored tasks could not be read and were kept aside in " + where + "."});
  // Opened again, the tab says nothing more.
  w.router().closeAllDialogs();
  QTest::mouseClick(w.screen()->findChild<QPushButton*>("tabTasks"), Qt::LeftButton);
  QTRY_VERIFY(w.tasksPage() && w.controller() && !w.controller()->isLoading);
  QVERIFY(runPosted());
  // The probe still counts the dialog closed above, so 1 means that no second one was added.
  QCOMPARE(w.probe->toldDialogs().size(), 1);
}

void TestTasks::formLabelsReadInBothThemes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

void TestTasks::formLabelsReadInBothThemes() {
  QFETCH(bool, dark);
  Tasks w({}, TaskFile::whole, dark);
  QVERIFY(openForm(w));
  // The picture and the colours are taken only once the page is fully shown, not in the middle of
  // its transition.
  w.waitForShownPage();
  QVERIFY(w.app->window().grab().save(picturePath(dark ? "task-form-dark.png" : "task-form-light.png")));
  const QList<QLabel*> labels = w.page()->findChildren<QLabel*>("taskFormLabel");
  // The loop below passes on an empty list; the fixed count makes a renamed or missing label fail.
  QCOMPARE(labels.size(), 4);
  for (QLabel* label : labels)
    QVERIFY2(readability(label) >= 4.5,
             qPrintable(label->text() + ": " + QString::number(readability(label))));
}

// Both ends of the range are tried from inside and outside, as the limits themselves count as
// allowed days.
void TestTasks::datePickedWithinItsYears_data() {
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QString>("text");  // empty: the day cannot be chosen, the field stays empty
  QTest::newRow("a day of a one-digit month") << QDate(2030, 3, 5) << "2030-03-05";
  QTest::newRow("the first day") << QDate(2000, 1, 1) << "2000-01-01";
  QTest::newRow("the last day") << QDate(2100, 1, 1) << "2100-01-01";
  QTest::newRow("the day after the last") << QDate(2100, 1, 2) << "";
  QTest::newRow("the day before the first") << QDate(1999, 12, 31) << "";
}

void TestTasks::datePickedWithinItsYears() {
  QFETCH(QDate, day);
  QFETCH(QString, text);
  Tasks w;
  QVERIFY(openForm(w));
  QWidget* dialog = tapField(w, "taskDateField");
  QVERIFY(dialog);
  auto* picker = dialog->findChild<platform::CalendarPicker*>("calendarPicker");
  QVERIFY(picker);
  const QDate today = QDate::currentDate();
  // The picker opens on the current month, given as the month's first day.
  QCOMPARE(picker->displayDate(), QDate(today.year(), today.month(), 1));
  QCOMPARE(picker->minimumDate(), QDate(2000, 1, 1));
  QCOMPARE(picker->maximumDate(), QDate(2100, 1, 1));
  // selectDate tells whether the day was accepted; a day outside the limits must leave nothing
  // chosen, which the press on "OK" then shows.
  QCOMPARE(picker->selectDate(day), !text.isEmpty());
  // "OK" without a chosen day keeps the dialog; "CANCEL" then leaves the field empty.
  QTest::mouseClick(dialog->findChild<QPushButton*>("datePickerOk"), Qt::LeftButton);
  if (text.isEmpty()) {
    QCOMPARE(w.router().openDialogs().size(), 1);
    QTest::mouseClick(dialog->findChild<QPushButton*>("datePickerCancel"), Qt::LeftButton);
  }
  QTRY_VERIFY(w.router().openDialogs().isEmpty());
  QTRY_COMPARE(w.form()->dateController.text(), text);
}

void TestTasks::timePicked_data() {
  QTest::addColumn<QTime>("chosen");
  QTest::addColumn<bool>("confirmed");
  QTest::addColumn<QString>("text");
  QTest::newRow("afternoon") << QTime(14, 5) << true << "2:05 PM";
  QTest::newRow("morning") << QTime(9, 7) << true << "9:07 AM";
  QTest::newRow("half past midnight") << QTime(0, 30) << true << "12:30 AM";
  QTest::newRow("noon") << QTime(12, 0) << true << "12:00 PM";
  QTest::newRow("last minute of the day") << QTime(23, 59) << true << "11:59 PM";
  // A cancelled choice of 14:05 has to leave the "9:00 AM" that the test puts into the field
  // beforehand.
  QTest::newRow("cancelled") << QTime(14, 5) << false << "9:00 AM";
}

void TestTasks::timePicked() {
  QFETCH(QTime, chosen);
  QFETCH(bool, confirmed);
  QFETCH(QString, text);
  Tasks w;
  QVERIFY(openForm(w));
  // Filled in first so that a cancel can be told from a dialog that clears the field or writes its
  // own time.
  w.form()->timeController.setText(QStringLiteral("9:00 AM"));
  // The clock is read before and after the dialog opens because the minute can change in between:
  // opened around 10:59:59, the picker may rightly show 10:59 or 11:00.
  const QTime before = QTime::currentTime();
  QWidget* dialog = tapField(w, "taskTimeField");
  QVERIFY(dialog);
  auto* edit = dialog->findChild<QTimeEdit*>("timePickerEdit");
  QVERIFY(edit);
  // It opens on the current time, to the minute.
  const QTime after = QTime::currentTime();
  // Drops any seconds the editor holds, so that only hours and minutes are compared.
  const QTime shown(edit->time().hour(), edit->time().minute());
  QVERIFY2(shown == QTime(before.hour(), before.minute()) || shown == QTime(after.hour(), after.minute()),
           qPrintable(edit->time().toString()));
  edit->setTime(chosen);
  QTest::mouseClick(dialog->findChild<QPushButton*>(confirmed ? "timePickerOk" : "timePickerCancel"),
                    Qt::LeftButton);
  QTRY_VERIFY(w.router().openDialogs().isEmpty());
  QCOMPARE(w.form()->timeController.text(), text);
  // What was written reads back as the chosen time.
  if (confirmed) {
    // The date only completes the start; no clock change falls on it, so the time comes back
    // unshifted.
    const std::optional<QDateTime> start = TaskFormCon::buildStart("2030-03-05", text);
    QVERIFY(start);
    QCOMPARE(start->time(), chosen);
  }
}

// The rows sit where 12-hour and 24-hour time part: 0:00 is 12 AM, 12:00 and 12:59 are PM, and
// from 13:05 on twelve is taken off. One-digit months and days check the leading zeros of the
// date, while the hour has none.
void TestTasks::startToTextsAndBack_data() {
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("stored");
  QTest::newRow("midnight") << QDateTime(QDate(2030, 3, 5), QTime(0, 0)) << "2030-03-05"
                            << "12:00 AM"
                            << "2030-03-05T00:00:00.000";
  QTest::newRow("noon") << QDateTime(QDate(2030, 3, 5), QTime(12, 0)) << "2030-03-05"
                        << "12:00 PM"
                        << "2030-03-05T12:00:00.000";
  QTest::newRow("12:59 PM") << QDateTime(QDate(2030, 11, 25), QTime(12, 59)) << "2030-11-25"
                            << "12:59 PM"
                            << "2030-11-25T12:59:00.000";
  QTest::newRow("1:05 PM") << QDateTime(QDate(2030, 1, 9), QTime(13, 5)) << "2030-01-09"
                           << "1:05 PM"
                           << "2030-01-09T13:05:00.000";
  QTest::newRow("11:59 PM on the last day of a year")
      << QDateTime(QDate(2030, 12, 31), QTime(23, 59)) << "2030-12-31"
      << "11:59 PM"
      << "2030-12-31T23:59:00.000";
  QTest::newRow("leap day") << QDateTime(QDate(2032, 2, 29), QTime(7, 45)) << "2032-02-29"
                            << "7:45 AM"
                            << "2032-02-29T07:45:00.000";
}

void TestTasks::startToTextsAndBack() {
  QFETCH(QDateTime, start);
  QFETCH(QString, date);
  QFETCH(QString, time);
  QFETCH(QString, stored);
  // The pickers' texts of a start, and the start they name.
  QCOMPARE(TaskFormCon::dateText(start.date()), date);
  QCOMPARE(TaskFormCon::timeText(start.time()), time);
  QCOMPARE(TaskFormCon::buildStart(date, time), std::optional<QDateTime>(start));
  // The start as the box keeps it, and read back; seconds never reach it.
  QCOMPARE(TaskModel::startText(start.addSecs(42)), stored);
  QCOMPARE(TaskModel::startFrom(stored), start);
}

void TestTasks::tasksShownPerView_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QDate>("selected");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<bool>("calendarShown");
  using Mode = TasksPageView::Mode;
  // Shared by three rows: the Sunday, the Tuesday and the Saturday of one week have to give the
  // same list. C at 8:00 comes before B at 10:00, and days without tasks get no heading.
  const QStringList week{"# Sun 2", "C", "B", "# Sat 8", "D"};
  QTest::newRow("month: the selected day, by time")
      << int(Mode::month) << QDate(2027, 5, 2) << QStringList{"C", "B"} << true;
  QTest::newRow("month: a day without tasks")
      << int(Mode::month) << QDate(2027, 5, 3) << QStringList{} << true;
  QTest::newRow("week: from a Tuesday") << int(Mode::week) << QDate(2027, 5, 4) << week << false;
  QTest::newRow("week: from its Sunday") << int(Mode::week) << QDate(2027, 5, 2) << week << false;
  QTest::newRow("week: from its Saturday") << int(Mode::week) << QDate(2027, 5, 8) << week << false;
  // That week spans two months, so a view that stopped at the start of May would lose F.
  QTest::newRow("week: the Saturday before runs back to Sunday 25 April")
      << int(Mode::week) << QDate(2027, 5, 1) << QStringList{"# Fri 30", "F", "# Sat 1", "A"} << false;
  QTest::newRow("week: the next Sunday starts a week without tasks")
      << int(Mode::week) << QDate(2027, 5, 9) << QStringList{} << false;
  // F on 30 April and E on 3 June fall just outside May and have to be missing.
  QTest::newRow("timeline: the selected day's month")
      << int(Mode::timelineMonth) << QDate(2027, 5, 20)
      << QStringList{"# Sat 1", "A", "# Sun 2", "C", "B", "# Sat 8", "D"} << false;
  QTest::newRow("schedule: every task under its month and day")
      << int(Mode::schedule) << QDate(2027, 5, 20)
      << QStringList{"# April 2027", "# Fri 30", "F", "# May 2027", "# Sat 1", "A",
                     "# Sun 2",      "C",        "B", "# Sat 8",    "D",       "# June 2027",
                     "# Thu 3",      "E"}
      << false;
}

void TestTasks::tasksShownPerView() {
  QFETCH(int, mode);
  QFETCH(QDate, selected);
  QFETCH(QStringList, rows);
  QFETCH(bool, calendarShown);
  // The tasks are in the box before the tab opens, so they reach the views through the normal
  // loading.
  Tasks w(springTasks());
  TasksPageView* page = w.tasksPage();
  page->calendar()->setSelectedDate(selected);
  // The view is chosen as the user does, in the choice above the calendar.
  page->findChild<QComboBox*>("tasksViewChoice")->setCurrentIndex(mode);
  QCOMPARE(shownRows(page), rows);
  QCOMPARE(page->calendar()->isVisibleTo(page), calendarShown);
  // The month marks the days that hold tasks whatever the view.
  QCOMPARE(page->calendar()->indicatorCount(QDate(2027, 5, 2)), 2);
  QCOMPARE(page->calendar()->indicatorCount(QDate(2027, 5, 3)), 0);
}

void TestTasks::arrowsMoveTheWeekAndTheMonth_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("steps");  // presses of "tasksNext" (negative: of "tasksPrevious")
  QTest::addColumn<QString>("period");
  QTest::addColumn<QStringList>("rows");
  using Mode = TasksPageView::Mode;
  // From Tuesday 4 May 2027.
  QTest::newRow("this week") << int(Mode::week) << 0 << "2 May 2027 - 8 May 2027"
                             << QStringList{"# Sun 2", "C", "B", "# Sat 8", "D"};
  QTest::newRow("next week, none") << int(Mode::week) << 1 << "9 May 2027 - 15 May 2027" << QStringList{};
  QTest::newRow("the week before") << int(Mode::week) << -1 << "25 Apr 2027 - 1 May 2027"
                                   << QStringList{"# Fri 30", "F", "# Sat 1", "A"};
  // Four steps of seven days lead from the Sunday 2 May to the Sunday 30 May. The week ends on 5
  // June, so E on 3 June belongs to it.
  QTest::newRow("four weeks on, into June")
      << int(Mode::week) << 4 << "30 May 2027 - 5 Jun 2027" << QStringList{"# Thu 3", "E"};
  QTest::newRow("this month") << int(Mode::timelineMonth) << 0 << "May 2027"
                              << QStringList{"# Sat 1", "A", "# Sun 2", "C", "B", "# Sat 8", "D"};
  QTest::newRow("next month") << int(Mode::timelineMonth) << 1 << "June 2027" << QStringList{"# Thu 3", "E"};
  // Going back reaches April, where F on the 30th is the only task.
  QTest::newRow("the month before") << int(Mode::timelineMonth) << -1 << "April 2027"
                                    << QStringList{"# Fri 30", "F"};
}

void TestTasks::arrowsMoveTheWeekAndTheMonth() {
  QFETCH(int, mode);
  QFETCH(int, steps);
  QFETCH(QString, period);
  QFETCH(QStringList, rows);
  Tasks w(springTasks());
  TasksPageView* page = w.tasksPage();
  page->calendar()->setSelectedDate(QDate(2027, 5, 4));
  page->findChild<QComboBox*>("tasksViewChoice")->setCurrentIndex(mode);
  auto* next = page->findChild<QToolButton*>("tasksNext");
  auto* previous = page->findChild<QToolButton*>("tasksPrevious");
  QVERIFY(next && previous);
  // The arrows come with the chosen view, and a click on a hidden button would do nothing, so
  // their appearance is waited for.
  QTRY_VERIFY(next->isVisible());
  // The sign picks the button and the size the number of presses: -1 is one press of
  // "tasksPrevious", and 0 leaves the period untouched.
  for (int i = 0; i < qAbs(steps); ++i) QTest::mouseClick(steps > 0 ? next : previous, Qt::LeftButton);
  QCOMPARE(page->findChild<QLabel*>("tasksPeriod")->text(), period);
  QCOMPARE(shownRows(page), rows);
  // The month view has its own arrows: these leave with the views that hide it.
  page->findChild<QComboBox*>("tasksViewChoice")->setCurrentIndex(int(TasksPageView::Mode::month));
  QVERIFY(!next->isVisible());
}

// On a narrow window a subject longer than its card ends in an ellipsis, not mid-letter at the
// delete button.
void TestTasks::aLongSubjectEndsInAnEllipsis() {
  const char* subject = "Visit the northern pharmacies and the clinics of the old town";
  // 360 pixels of window width instead of the usual 1000 leave too little room for the subject on
  // one line.
  Tasks w({storedTask(7, subject, tomorrowAt(9))}, TaskFile::whole, false, 360);
  w.tasksPage()->calendar()->setSelectedDate(QDate::currentDate().addDays(1));
  QTRY_COMPARE(w.cards().size(), 1);
  QWidget* card = w.cards().first();
  auto* label = card->findChild<QLabel*>("taskSubject");
  // The label's own text is shortened, not just its painting, so the ellipsis U+2026 can be read
  // from text(). It is cut to the width the layout gives, hence the wait.
  QTRY_VERIFY(label->isVisible() && label->text().endsWith(QChar(0x2026)));
  w.waitForShownPage();
  QVERIFY(w.app->window().grab().save(picturePath("tasks-long-subject-360.png")));
  // Without its last character, the ellipsis, the text has to be an unchanged beginning of the
  // subject.
  QVERIFY(QString::fromUtf8(subject).startsWith(label->text().chopped(1)));
  // Measured in the label's own font, the shortened text has to fit the room inside the label, or
  // it would be cut off again.
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
  auto* remove = card->findChild<QToolButton*>("taskDelete");
  // Each widget's position counts from its own parent; mapped to the card, the two rectangles can
  // be compared with each other and with the card's.
  const QRect subjectRect(label->mapTo(card, QPoint(0, 0)), label->size());
  const QRect removeRect(remove->mapTo(card, QPoint(0, 0)), remove->size());
  QVERIFY(!subjectRect.intersects(removeRect));
  QVERIFY(card->rect().contains(subjectRect));
}

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestTasks)
#include "tst_tasks.moc"
