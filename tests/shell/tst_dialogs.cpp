#include "app_fixture.h"
#include "app_probe.h"
#include "keyboard.h"
#include "settle.h"

#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/noinernet.h"
#include "model/function/snackexception.h"

#include "platform/feedback/feedback.h"

#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include "model/theme/app_colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;

namespace {
// A page under the dialogs that counts every key, click and shortcut that reaches it.
struct KeyPage {
  AppFixture app;
  QLineEdit* field = nullptr;
  int clicks = 0;
  int refreshes = 0;
  KeyPage() {
    app.addPage("/keys", [this](platform::PageContext&, QWidget* page) {
      auto* column = new QVBoxLayout(page);
      field = new QLineEdit(page);
      field->setObjectName("pageField");
      column->addWidget(field);
      auto* button = new QPushButton("Page", page);
      button->setObjectName("pageButton");
      column->addWidget(button);
      QObject::connect(button, &QPushButton::clicked, page, [this] { ++clicks; });
      auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), page);
      QObject::connect(refresh, &QShortcut::activated, page, [this] { ++refreshes; });
    });
    app.router().offAllNamed("/keys");
    QVERIFY(activate(&app.window()));
    field->setFocus();
  }
  QWidget* window() { return &app.window(); }
  // Keys a user might press at the page: none may reach it while a dialog is open.
  void pressAtThePage() {
    type(window(), "abc");
    press(window(), Qt::Key_F5);
  }
  bool pageUntouched() const { return field->text().isEmpty() && clicks == 0 && refreshes == 0; }
};

Qt::Key keyNamed(const QString& name, Qt::KeyboardModifiers* modifiers) {
  *modifiers = name == "Shift+Tab" ? Qt::ShiftModifier : Qt::NoModifier;
  if (name == "Tab" || name == "Shift+Tab") return Qt::Key_Tab;
  if (name == "Enter") return Qt::Key_Return;
  if (name == "Space") return Qt::Key_Space;
  return Qt::Key_Escape;
}
}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT
 private slots:
  void widthFollowsTheWindow_data();
  void widthFollowsTheWindow();
  void buttonClosesThenActs();
  void tapOutsideRunsNeither();
  void informationDialogTexts();
  void feedbackRecordsWhatWasTold();
  void scriptedAnswerActsWithoutADialog();
  void questionOwnsTheKeyboard_data();
  void questionOwnsTheKeyboard();
  void messageOwnsTheKeyboard();
  void snackbarHidesThePageUnder();
};

void TestDialogs::widthFollowsTheWindow_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<int>("width");
  QTest::newRow("narrow") << 400 << 400;
  QTest::newRow("wide") << 1000 << 450;
}

void TestDialogs::widthFollowsTheWindow() {
  QFETCH(int, window);
  QFETCH(int, width);
  AppFixture app({window, 700});
  dialogWithoutBtn(app.host(), "Attention !!", "Text", DialogKind::warning);
  QTRY_COMPARE(app.router().openDialogs().last()->width(), width);
}

void TestDialogs::buttonClosesThenActs() {
  AppFixture app;
  AppProbe probe(app.host());
  QStringList events;
  dialogWithBtn(
      app.host(), DialogKind::question, "Are you sure to delete?", "Yes",
      [&] { events << QString("deleted, dialogs open: %1").arg(app.router().openDialogs().size()); }, "No",
      [&] { events << "declined"; });
  auto* left = probe.topDialog()->content->findChild<QPushButton*>("dialogLeftButton");
  QCOMPARE(left->text(), QStringLiteral("Yes"));
  // The left button is drawn red unless the caller gives a colour, the right one in the accent.
  const auto fill = [](QWidget* button) {
    const QImage face = button->grab().toImage();
    return face.pixelColor(face.width() / 2, 3);  // the middle of the top edge, clear of the text
  };
  QCOMPARE(fill(left), QColor::fromRgba(0xFFF81100));
  QCOMPARE(fill(probe.topDialog()->content->findChild<QPushButton*>("dialogRightButton")),
           QColor::fromRgba(0xFFF1CCB3));
  QVERIFY(probe.pressDialogButton("dialogLeftButton"));
  QCOMPARE(events, QStringList{"deleted, dialogs open: 0"});

  dialogWithBtn(
      app.host(), DialogKind::warning, "Later?", "Later", [&] { events << "later"; }, "Verify",
      [&] { events << "verify"; }, {nullptr, QColor::fromRgba(0xFFF1CCB3), "desc text"});
  QCOMPARE(probe.topDialog()->text, QStringLiteral("desc text"));
  QVERIFY(probe.pressDialogButton("dialogRightButton"));
  QCOMPARE(events.last(), QStringLiteral("verify"));
  QVERIFY(probe.dialogs().isEmpty());
}

void TestDialogs::tapOutsideRunsNeither() {
  AppFixture app;
  AppProbe probe(app.host());
  bool ran = false;
  dialogWithBtn(
      app.host(), DialogKind::question, "Delete?", "Yes", [&] { ran = true; }, "No", [&] { ran = true; });
  QVERIFY(waitForStillScreen(app.router()));
  QWidget* layer = probe.topDialog()->content->parentWidget();
  QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(probe.dialogs().isEmpty());
  QVERIFY(!ran);
}

void TestDialogs::informationDialogTexts() {
  AppFixture app;
  AppProbe probe(app.host());
  noInernet(app.host());
  QCOMPARE(probe.topDialog()->title, QStringLiteral("No Internet"));
  QCOMPARE(probe.topDialog()->text, QStringLiteral("Please connect to the internet and try again"));
  // Server and user texts are shown as they are, never as markup.
  dialogWithoutBtn(app.host(), "<b>x</b>", "<i>y</i>", DialogKind::info);
  auto* title = probe.topDialog()->content->findChild<QLabel*>("dialogTitle");
  QCOMPARE(title->textFormat(), Qt::PlainText);
  // A dialog without a text (the sign-in's warning) has nothing to size.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
  dialogWithoutBtn(app.host(), "I think you forget some requirement", "", DialogKind::warning);
  QCOMPARE(probe.topDialog()->title, QStringLiteral("I think you forget some requirement"));
}

// What the user is told is recorded, in order, whatever draws it.
void TestDialogs::feedbackRecordsWhatWasTold() {
  AppFixture app;
  AppProbe probe(app.host());
  noInernet(app.host());
  snackException(app.host(), "Unknown error");
  dialogWithBtn(app.host(), DialogKind::question, "Delete?", "Yes", {}, "No", {});
  const QList<platform::Notice>& told = probe.told();
  QCOMPARE(told.size(), 3);
  QCOMPARE(told[0].kind, platform::Notice::Kind::message);
  QCOMPARE(told[0].tone, QStringLiteral("error"));
  QCOMPARE(told[0].title, QStringLiteral("No Internet"));
  QCOMPARE(told[0].text, QStringLiteral("Please connect to the internet and try again"));
  QCOMPARE(told[1].kind, platform::Notice::Kind::snackbar);
  QCOMPARE(told[1].title, QStringLiteral("Failed"));
  QCOMPARE(told[1].text, QStringLiteral("Unknown error"));
  QVERIFY(!told[1].success);
  QCOMPARE(told[2].kind, platform::Notice::Kind::question);
  QCOMPARE(told[2].answers, (QStringList{"Yes", "No"}));
  // And drawn: both dialogs are open, the snackbar on screen.
  QCOMPARE(probe.dialogTitles(), (QStringList{"No Internet", "Delete?"}));
  QCOMPARE(probe.snackbar()->message, QStringLiteral("Unknown error"));
}

// A scripted answer answers the next question as a click would, on a later turn, and shows nothing.
void TestDialogs::scriptedAnswerActsWithoutADialog() {
  AppFixture app;
  AppProbe probe(app.host());
  QStringList events;
  app.host().feedback().answerNext(1);
  dialogWithBtn(
      app.host(), DialogKind::question, "Are you sure to sign-out", "Yes", [&] { events << "yes"; }, "No",
      [&] { events << "no"; });
  QVERIFY(events.isEmpty());  // not inside the call
  QVERIFY(probe.dialogs().isEmpty());
  QTRY_COMPARE(events, QStringList{"no"});
  QCOMPARE(probe.told().last().title, QStringLiteral("Are you sure to sign-out"));
  // The next question is shown again and waits for the user.
  dialogWithBtn(app.host(), DialogKind::question, "Delete?", "Yes", [&] { events << "yes"; }, "No", {});
  QCOMPARE(probe.dialogTitles(), QStringList{"Delete?"});
  QVERIFY(probe.pressDialogButton("dialogLeftButton"));
  QCOMPARE(events, (QStringList{"no", "yes"}));
}

void TestDialogs::questionOwnsTheKeyboard_data() {
  QTest::addColumn<QStringList>("keys");  // after the page's keys
  QTest::addColumn<QString>("answer");    // empty: none
  QTest::newRow("Enter: the default, right answer") << QStringList{"Enter"} << "no";
  QTest::newRow("Tab round to the left one, Space") << QStringList{"Tab", "Tab", "Tab", "Space"} << "yes";
  QTest::newRow("Shift+Tab back to the left one, Enter") << QStringList{"Shift+Tab", "Enter"} << "yes";
  QTest::newRow("Escape: closed unanswered") << QStringList{"Escape"} << "";
}

// The question takes the focus from the page, keeps Tab among its buttons, answers Enter and Space,
// closes with Escape, lets nothing through to the page, and gives the focus back to where it was.
void TestDialogs::questionOwnsTheKeyboard() {
  QFETCH(QStringList, keys);
  QFETCH(QString, answer);
  KeyPage page;
  AppProbe probe(page.app.host());
  QStringList answers;
  dialogWithBtn(
      page.app.host(), DialogKind::question, "Are you sure to delete?", "Yes", [&] { answers << "yes"; },
      "No", [&] { answers << "no"; });
  QCOMPARE(focusedName(), QStringLiteral("dialogRightButton"));
  page.pressAtThePage();
  QVERIFY(page.pageUntouched());
  QCOMPARE(probe.dialogTitles(), QStringList{"Are you sure to delete?"});
  QCOMPARE(focusedName(), QStringLiteral("dialogRightButton"));
  for (const QString& name : keys) {
    Qt::KeyboardModifiers modifiers;
    const Qt::Key key = keyNamed(name, &modifiers);
    press(page.window(), key, modifiers);
    // Tab goes round the two buttons and no further.
    if (key == Qt::Key_Tab)
      QVERIFY(focusedName() == "dialogLeftButton" || focusedName() == "dialogRightButton");
  }
  QCOMPARE(answers, answer.isEmpty() ? QStringList() : QStringList{answer});
  QVERIFY(probe.dialogs().isEmpty());
  QVERIFY(page.pageUntouched());
  QCOMPARE(focused(), page.field);
}

// A message has no button: the keys stop at it all the same, and Escape closes it.
void TestDialogs::messageOwnsTheKeyboard() {
  KeyPage page;
  AppProbe probe(page.app.host());
  dialogWithoutBtn(page.app.host(), "Attention !!", "You have forgotten some requirements.",
                   DialogKind::warning);
  QWidget* layer = probe.topDialog()->content->parentWidget();
  QVERIFY(focused() == layer || layer->isAncestorOf(focused()));
  page.pressAtThePage();
  press(page.window(), Qt::Key_Tab);
  press(page.window(), Qt::Key_Return);
  press(page.window(), Qt::Key_Space);
  QVERIFY(page.pageUntouched());
  QCOMPARE(probe.dialogTitles(), QStringList{"Attention !!"});
  press(page.window(), Qt::Key_Escape);
  QVERIFY(probe.dialogs().isEmpty());
  QCOMPARE(focused(), page.field);
}

// The snackbar's half-transparent accent is laid over the page's own colour, not over what the page
// draws: the texts and fields under it do not show through.
void TestDialogs::snackbarHidesThePageUnder() {
  AppFixture app({600, 400});
  app.addPage("/dark", [](platform::PageContext&, QWidget* page) {
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::black);
    page->setPalette(palette);
  });
  app.router().offAllNamed("/dark");
  snackException(app.host(), "Unknown error");
  QWidget* snackbar = app.router().snackbars()->currentWidget();
  QVERIFY(snackbar && snackbar->isVisible());
  const QImage shot = app.window().grab().toImage();
  const QColor seen = shot.pixelColor(snackbar->mapTo(&app.window(), QPoint(snackbar->width() * 3 / 5, 3)));
  const QColor page = app.router().view()->palette().color(QPalette::Window);
  const QColor accent = AppColors::accent();
  const QColor expected((accent.red() + page.red()) / 2, (accent.green() + page.green()) / 2,
                        (accent.blue() + page.blue()) / 2);
  QVERIFY2(qAbs(seen.red() - expected.red()) <= 2 && qAbs(seen.green() - expected.green()) <= 2 &&
               qAbs(seen.blue() - expected.blue()) <= 2,
           qPrintable(seen.name() + " instead of " + expected.name()));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
