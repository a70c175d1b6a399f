// The notes tab of "/TaskAndNotesView": the notes of the box "notesbox" newest first, a note stored
// with an empty date, adding and deleting, the empty texts of "Add New Note", and the notes without
// network time (listed anyway; a typed note kept in the dialog until it can be stored).
#include "keyboard.h"
#include "screen_fixture.h"
#include "settle.h"
#include "test_paths.h"

#include "control/myservice/my_service.h"
#include "control/tasks/notes_controller.h"
#include "model/class/notes_model.h"
#include "view/tasks/notes_page_view.h"
#include "view/tasks/task_and_notes_view.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/feedback/feedback.h"
#include "platform/state/nested_navigator.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {
// What stands where the box "notesbox" keeps its file when the tab opens it.
enum class NotesFile { whole, damaged, unusable };

// Builds a signed-in app, prepares the file of "notesbox", then opens the screen and its notes
// tab. The order matters: notes, a spoiled file or a refusing time server must be in place before
// the tab reads them.
struct Notes : ScreenFixture {
  explicit Notes(const QList<NotesModel>& stored, bool networkTime = true, NotesFile file = NotesFile::whole,
                 int width = 1000)
      : ScreenFixture(sized(width)) {
    const QString path = store()->filePath(QStringLiteral("notesbox"));
    if (file == NotesFile::damaged) {
      QFile garbage(path);
      // Written straight to the path, past the store, so that opening the box later meets 4096
      // bytes it has to make sense of.
      if (garbage.open(QIODevice::WriteOnly)) garbage.write(QByteArray(4096, 'x'));
    } else if (file == NotesFile::unusable) {
      // A path that cannot become a file: a read-only folder is still writable for root.
      QDir().mkpath(path);
    } else {
      // The box may be open already; openBox() is only called where the store does not have it
      // yet.
      platform::Box* box = store()->box(QStringLiteral("notesbox"));
      if (!box) box = store()->openBox(QStringLiteral("notesbox"));
      for (const NotesModel& note : stored) box->add(QVariant::fromValue(note));
    }
    // Set before the screen opens, so that the tab's very first listing already has to do without
    // the time.
    if (!networkTime) time.setMode(FakeTimeServer::Mode::Refusing);
    open(QStringLiteral("/TaskAndNotesView"));
    QTRY_VERIFY(screen());
    QTest::mouseClick(screen()->findChild<QPushButton*>("tabNotes"), Qt::LeftButton);
    // The page, its controller and the controller's box need not come in one step; the tests use
    // all three without further checks, so the wait is for the last of them.
    QTRY_VERIFY(notesPage() && controller() && controller()->box);
  }
  static Options sized(int width) {
    Options options;
    options.windowSize = QSize(width, 700);
    return options;
  }
  platform::BoxStore* store() { return host().registry().find<MyService>()->boxStore(); }
  platform::Box* box() { return store()->box(QStringLiteral("notesbox")); }
  NotesController* controller() { return ScreenFixture::controller<NotesController>(); }
  TaskAndNotesView* screen() { return qobject_cast<TaskAndNotesView*>(page()); }
  // The notes page lives in the screen's own nested navigator, not in the app's router, hence the
  // second lookup. Null while the screen is not shown or another tab's page is current.
  NotesPageView* notesPage() {
    return screen() ? qobject_cast<NotesPageView*>(screen()->navigator()->router().currentPage()) : nullptr;
  }
  QStringList shownTitles() {
    QStringList titles;
    // Cards marked "retired" can still be children of the page, so they are left out. The titles
    // are the labels' texts: one cut to fit comes back with its ellipsis.
    for (QWidget* card : notesPage()->findChildren<QWidget*>("noteCard"))
      if (!card->property("retired").toBool()) titles << card->findChild<QLabel*>("noteTitle")->text();
    return titles;
  }
  // In the order the box holds them, which is the order of adding and not the newest-first order
  // of the list.
  QList<NotesModel> storedNotes() { return box()->valuesAs<NotesModel>(); }
  // Fills the fields through the controllers rather than with key presses and clicks the add
  // button. It does not wait for the outcome: storing, refusing and failing end differently, so
  // each caller waits for its own sign.
  void typeNote(const QString& title, const QString& text) {
    notesPage()->showAddDialog();
    QTRY_VERIFY(dialog());
    controller()->titleController.setText(title);
    controller()->textController.setText(text);
    QTest::mouseClick(dialog()->findChild<QPushButton*>("addNoteButton"), Qt::LeftButton);
  }
};

// The content follows from the title, "ten" giving "text of ten", so that comparing whole notes
// also checks that a note kept its own text.
NotesModel note(const char* title, const char* date) {
  return {QString::fromUtf8(title), QStringLiteral("text of ") + QString::fromUtf8(title),
          QString::fromUtf8(date)};
}
}  // namespace

class TestNotes : public QObject {
  Q_OBJECT
 private slots:
  void addNoteFromTheKeyboard();
  void listedNewestFirstAndDeletedByCard();
  void emptyDateShowsNetworkTimeAndStaysStored();
  void addNoteStoresAndLists();
  // Qt Test pairs a function with its rows by the "_data" suffix; the two names have to change
  // together.
  void emptyTextsAddNothing_data();
  void emptyTextsAddNothing();
  void withoutNetworkTimeNotesListAndTypedNoteStays();
  void aNoteThatCannotBeStoredKeepsTheDialog();
  void aDamagedNotesFileIsToldOnce();
  void textIsCutWhereTheCardEnds_data();
  void textIsCutWhereTheCardEnds();
  void aLongTitleEndsInAnEllipsis();
};

void TestNotes::listedNewestFirstAndDeletedByCard() {
  // Stored out of order on purpose: neither the order of adding nor its reverse gives the expected
  // twelve, eleven, ten.
  Notes w({note("ten", "2025-01-02 10:00:00"), note("twelve", "2025-01-02 12:00:00"),
           note("eleven", "2025-01-02 11:00:00")});
  QTRY_COMPARE(w.shownTitles(), (QStringList{"twelve", "eleven", "ten"}));
  // The first card is "twelve", at index 0 in the list but index 1 in the box. A deletion that
  // used the list's index on the box would remove "ten" instead, which the comparison below would
  // show.
  QTest::mouseClick(w.notesPage()->findChildren<QToolButton*>("noteDelete").first(), Qt::LeftButton);
  QTRY_COMPARE(w.controller()->notesList.size(), 2);
  QCOMPARE(w.storedNotes(),
           (QList<NotesModel>{note("ten", "2025-01-02 10:00:00"), note("eleven", "2025-01-02 11:00:00")}));
  // Opened again, the tab reads the box afresh.
  QTest::mouseClick(w.screen()->findChild<QPushButton*>("tabNotes"), Qt::LeftButton);
  QTRY_COMPARE(w.controller()->notesList.size(), 2);
  QCOMPARE(w.controller()->notesList.first().title, QStringLiteral("eleven"));
}

void TestNotes::emptyDateShowsNetworkTimeAndStaysStored() {
  // The undated note comes first only if it is sorted by the time filled in for it, which is later
  // than 2020; sorted by its empty date it would come last.
  Notes w({note("old", "2020-01-01 08:00:00"), note("undated", "")});
  QTRY_COMPARE(w.controller()->notesList.size(), 2);
  // A reference into the controller's list, good only as long as nothing changes that list.
  const NotesModel& first = w.controller()->notesList.first();
  QCOMPARE(first.title, QStringLiteral("undated"));
  const QDateTime shown = QDateTime::fromString(first.date, "yyyy-MM-dd HH:mm:ss");
  QVERIFY(shown.isValid());
  // The shown time is set against the device clock, with two minutes either way for a slow run.
  QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
  // The time is filled in for the list alone; the box still has the empty date.
  QCOMPARE(w.storedNotes().last().date, QString());
}

void TestNotes::addNoteStoresAndLists() {
  Notes w({note("old", "2020-01-01 08:00:00")});
  w.typeNote(QStringLiteral("ملاحظة"), QStringLiteral("call back"));
  QTRY_VERIFY(!w.dialog());
  QTRY_COMPARE(w.controller()->notesList.size(), 2);
  QCOMPARE(w.controller()->notesList.first().title, QStringLiteral("ملاحظة"));
  // The new note is last in the box but first in the list, so the two are checked at opposite
  // ends.
  QCOMPARE(w.storedNotes().last().content, QStringLiteral("call back"));
  // The fields are emptied only after a note was stored; the tests of a failed add expect them to
  // keep their texts.
  QVERIFY(w.controller()->titleController.text().isEmpty());
  QVERIFY(w.controller()->textController.text().isEmpty());
  QTRY_COMPARE(w.shownTitles(), (QStringList{QStringLiteral("ملاحظة"), "old"}));
}

void TestNotes::emptyTextsAddNothing_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  QTest::newRow("no text") << "title"
                           << "";
  QTest::newRow("no title") << ""
                            << "text";
}

void TestNotes::emptyTextsAddNothing() {
  QFETCH(QString, title);
  QFETCH(QString, text);
  Notes w({});
  w.typeNote(title, text);
  // An ignored click gives no sign to wait for, so whatever it may have posted is run before
  // checking that nothing happened.
  QVERIFY(runPosted());
  QVERIFY(w.dialog());
  QVERIFY(w.storedNotes().isEmpty());
  QVERIFY(w.probe->told().isEmpty());
}

void TestNotes::withoutNetworkTimeNotesListAndTypedNoteStays() {
  Notes w({note("kept", "2025-01-02 10:00:00")}, false);
  QTRY_COMPARE(w.shownTitles(), QStringList{"kept"});
  w.typeNote(QStringLiteral("draft"), QStringLiteral("typed"));
  // The message is the sign that the attempt to add has ended; before it, the unchanged box and
  // fields would prove nothing.
  QTRY_VERIFY(!w.probe->told().isEmpty());
  QCOMPARE(w.storedNotes().size(), 1);
  QCOMPARE(w.controller()->titleController.text(), QStringLiteral("draft"));
  QCOMPARE(w.controller()->textController.text(), QStringLiteral("typed"));
}

void TestNotes::aNoteThatCannotBeStoredKeepsTheDialog() {
  Notes w({}, true, NotesFile::unusable);
  // Checks the precondition: the folder at the file's path leaves the box open, but without a file
  // behind it.
  QVERIFY(!w.box()->isSavedToFile());
  w.typeNote(QStringLiteral("draft"), QStringLiteral("typed"));
  QTRY_COMPARE(w.probe->toldDialogs(),
               QStringList{"Attention !!|The note could not be saved on this device. Please try again."});
  // "Add New Note" stays open under the message, with the note in its fields; nothing is listed.
  QStringList open;
  // The message lies over the add dialog, so all open dialogs are searched and not just the one on
  // top.
  for (QWidget* dialog : w.router().openDialogs()) open << dialog->objectName();
  QVERIFY2(open.contains("addNoteDialog"), qPrintable(open.join(", ")));
  QCOMPARE(w.controller()->titleController.text(), QStringLiteral("draft"));
  QCOMPARE(w.controller()->textController.text(), QStringLiteral("typed"));
  QVERIFY(w.controller()->notesList.isEmpty());
  // The failed note must not stay in the box's memory either, or trying again would store it
  // twice.
  QCOMPARE(w.box()->size(), 0);
}

void TestNotes::aDamagedNotesFileIsToldOnce() {
  Notes w({}, true, NotesFile::damaged);
  // The name ends in a part that is not known beforehand, so the file is found by its pattern;
  // there must be exactly one.
  const QStringList aside = QDir(w.store()->directory()).entryList({"notesbox.box.damaged-*"}, QDir::Files);
  QCOMPARE(aside.size(), 1);
  const QString where = QDir::toNativeSeparators(QDir(w.store()->directory()).filePath(aside.first()));
  QTRY_COMPARE(
      w.probe->toldDialogs(),
      QStringList{"Attention !!|The stored notes could not be read and were kept aside in " + where + "."});
  w.router().closeAllDialogs();
  QTest::mouseClick(w.screen()->findChild<QPushButton*>("tabNotes"), Qt::LeftButton);
  QTRY_VERIFY(w.notesPage() && w.controller() && w.controller()->box);
  QVERIFY(runPosted());
  // The probe keeps what was told after the dialogs are closed, so a second message would make
  // this two.
  QCOMPARE(w.probe->toldDialogs().size(), 1);
}

// Opened with Space on the add button, "Add New Note" takes what is typed at once: the title, Tab,
// the text, and Enter adds the note; the focus goes back to the add button.
void TestNotes::addNoteFromTheKeyboard() {
  Notes w({});
  QWidget* window = &w.app->window();
  // Key presses go by the focus, which needs an active window.
  QVERIFY(activate(window));
  auto* add = w.notesPage()->findChild<QPushButton*>("notesAdd");
  add->setFocus();
  press(window, Qt::Key_Space);
  // Typing before the dialog is up would send the keys to the page behind it.
  QTRY_VERIFY(w.dialog());
  type(window, "Visit");
  press(window, Qt::Key_Tab);
  type(window, "Call back");
  press(window, Qt::Key_Return);
  QTRY_VERIFY(!w.dialog());
  QTRY_COMPARE(w.storedNotes().size(), 1);
  QCOMPARE(w.storedNotes().first().title, QStringLiteral("Visit"));
  QCOMPARE(w.storedNotes().first().content, QStringLiteral("Call back"));
  QCOMPARE(focused(), add);
}

void TestNotes::textIsCutWhereTheCardEnds_data() {
  QTest::addColumn<int>("width");
  QTest::newRow("narrow window") << 360;
  QTest::newRow("wide window") << 1000;
}

// A long note's text runs on one line to the card's date column and ends there in an ellipsis,
// on a narrow window as on a wide one.
void TestNotes::textIsCutWhereTheCardEnds() {
  QFETCH(int, width);
  QString text;
  // Twelve times 40 characters, 480 in all, meant to be too long for one line even in the 1000
  // pixel window.
  for (int i = 0; i < 12; ++i) text += QStringLiteral("ملاحظة طويلة عن زيارة الطبيب في العيادة ");
  Notes w({{QStringLiteral("long"), text, QStringLiteral("2025-01-02 10:00:00")}}, true, NotesFile::whole,
          width);
  QTRY_COMPARE(w.shownTitles(), QStringList{"long"});
  QWidget* card = w.notesPage()->findChild<QWidget*>("noteCard");
  auto* content = card->findChild<QLabel*>("noteContent");
  auto* date = card->findChild<QLabel*>("noteDate");
  QTRY_VERIFY(content->isVisible() && content->width() > 0);
  w.waitForShownPage();
  QVERIFY(w.app->window().grab().save(picturePath(QStringLiteral("notes-%1.png").arg(width))));
  // The label's text itself is cut, and the ellipsis is its last character in logical order,
  // though right-to-left text shows it at the left.
  QVERIFY(content->text().endsWith(QChar(0x2026)));
  // The shown part fills the line and stays out of the date's column.
  const int shown = content->fontMetrics().horizontalAdvance(content->text());
  QVERIFY2(shown <= content->width(), qPrintable(QStringLiteral("%1 > %2").arg(shown).arg(content->width())));
  // The cut falls between characters, so up to four average widths may stay unused: with a label
  // of 300 pixels and an average of 7, at least 272 must be filled.
  QVERIFY(shown >= content->width() - content->fontMetrics().averageCharWidth() * 4);
  // Both rectangles are brought into the card's coordinates, since a label's own position is
  // relative to its direct parent.
  const QRect textRect(content->mapTo(card, QPoint(0, 0)), content->size());
  const QRect dateRect(date->mapTo(card, QPoint(0, 0)), date->size());
  QVERIFY(!textRect.intersects(dateRect));
  QVERIFY(card->rect().contains(textRect));
}

// On a narrow window a title longer than the card ends in an ellipsis, not mid-letter under the date.
void TestNotes::aLongTitleEndsInAnEllipsis() {
  const QString title = QStringLiteral("Quarterly visit plan for the northern pharmacies and clinics");
  Notes w({{title, QStringLiteral("short"), QStringLiteral("2025-01-02 10:00:00")}}, true, NotesFile::whole,
          360);
  // Counts the cards instead of comparing shownTitles(), which would give the cut title here.
  QTRY_COMPARE(w.notesPage()->findChildren<QWidget*>("noteCard").size(), 1);
  QWidget* card = w.notesPage()->findChild<QWidget*>("noteCard");
  auto* label = card->findChild<QLabel*>("noteTitle");
  auto* date = card->findChild<QLabel*>("noteDate");
  QTRY_VERIFY(label->isVisible() && label->text().endsWith(QChar(0x2026)));
  w.waitForShownPage();
  QVERIFY(w.app->window().grab().save(picturePath(QStringLiteral("notes-long-title-360.png"))));
  // Without its ellipsis the shown text must be an unchanged beginning of the title: "Quarterly
  // vis…" is checked as "Quarterly vis".
  QVERIFY(title.startsWith(label->text().chopped(1)));
  // Measured against the contents rectangle, because the label's margins leave less room than its
  // width.
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
  const QRect titleRect(label->mapTo(card, QPoint(0, 0)), label->size());
  const QRect dateRect(date->mapTo(card, QPoint(0, 0)), date->size());
  QVERIFY(!titleRect.intersects(dateRect));
  QVERIFY(card->rect().contains(titleRect));
}

// The Q_OBJECT class is declared in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
