#include "app_fixture.h"
#include "app_probe.h"

#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/noinernet.h"
#include "model/function/snackexception.h"

#include "platform/feedback/feedback.h"

#include "platform/state/router.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace testing_support;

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
  QTest::qWait(350);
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

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
