// The password reminder: opened over sign-in, what it posts, every answer against the dialog and the
// advice panel, the form's rule and the ways back to sign-in.
#include "account_screen.h"

#include <QLabel>
#include <QRegularExpression>

using namespace testing_support;

namespace {
const char* kReminder = "/API2/auth/returnpassword.php";
// Title and text joined by a bar, the form in which toldDialogs() lists what the user was told.
const QString kNotFound = QStringLiteral("Not found|These emails were not found in the Velmora database.");

// The fixture starts with /SignIn already on the stack and the reminder is opened above it, so the
// tests can see that going back ends on sign-in.
struct Reminder : AccountScreen {
  // Opened over the sign-in page, as its "Forget password?" does.
  Reminder() : AccountScreen("/SignIn", {}, {}, {"/SignIn"}) {
    open("/SendPasswordView");
    // On a timeout this records the failure and leaves the constructor, not the test that is
    // building the fixture; the test's own lines still run after it.
    QTRY_VERIFY(find("sendPasswordButton"));
  }
  // The stack also lists open dialogs, under names that do not begin with a slash. The filter
  // drops them, so a reply that opens a dialog does not disturb a comparison of pages.
  QStringList pageRoutes() const { return router().stackNames().filter(QRegularExpression("^/")); }
  // Asks for visibility relative to the page, so the answer does not depend on whether the window
  // is on screen. A panel that does not exist counts as not advised.
  bool advised() const {
    QWidget* panel = find("sentPanel");
    return panel && panel->isVisibleTo(page());
  }
};
}  // namespace

class TestSendPassword : public QObject {
  Q_OBJECT
 private slots:
  void anUnknownThenAKnownAddress();
  void replies_data();
  void replies();
  void anInvalidAddressPostsNothing();
  void enterSends();
  void waysBackToSignIn();
};

void TestSendPassword::anUnknownThenAKnownAddress() {
  Reminder s;
  // The replies are used up in order: the first press gets the failure, the second the success.
  s.backend.scriptSequence(kReminder, {ScriptedReply::json(R"({"status":"failure"})"),
                                       ScriptedReply::json(R"({"status":"success"})")});
  s.type("emailField", "Nw.User@Zorv.demo");
  // An unknown address is a proper answer, so the button ends in Success although the reply's
  // status says failure. The Error state is for requests that got no usable answer, as the rows of
  // replies_data show.
  QCOMPARE(s.press("sendPasswordButton"), platform::AsyncButton::State::Success);
  QCOMPARE(s.toldDialogs(), QStringList{kNotFound});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("info"));
  QVERIFY(!s.advised());
  // The page stays open for a correction.
  QCOMPARE(s.pageRoutes(), (QStringList{"/SignIn", "/SendPasswordView"}));
  // The dialog has to go before the correction is typed into the page below it, and the field is
  // emptied so that the second address does not join the first.
  s.router().closeAllDialogs();
  s.editor("emailField")->clear();
  s.type("emailField", "New.User@Zorv.demo");
  s.press("sendPasswordButton");
  QVERIFY(s.advised());
  QCOMPARE(
      s.find<QLabel>("sentText")->text(),
      QStringLiteral("The password will be sent to your email.\nIt may take between one minute and one hour "
                     "to arrive.\nIf you haven't received the email within an hour, please try again.\n"
                     "Thank you for your patience."));
  const QList<RecordedRequest> sent = s.backend.requestsTo(kReminder);
  QCOMPARE(sent.size(), 2);
  QCOMPARE(sent[1].fieldNames(), (QStringList{"dbName", "email"}));
  QCOMPARE(sent[1].field("dbName"), QStringLiteral("users"));
  // In lower case, whatever was typed.
  QCOMPARE(sent[0].field("email"), QStringLiteral("nw.user@zorv.demo"));
  QCOMPARE(sent[1].field("email"), QStringLiteral("new.user@zorv.demo"));
  // Still the single entry from the first press: closing a dialog does not take it off this list,
  // and the success told its news in the panel instead.
  QCOMPARE(s.toldDialogs(), QStringList{kNotFound});

  QTest::mouseClick(s.find("sentSignInButton"), Qt::LeftButton);
  QCOMPARE(s.pageRoutes(), QStringList{"/SignIn"});
}

void TestSendPassword::replies_data() {
  QTest::addColumn<bool>("offline");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("told");
  QTest::addColumn<bool>("failed");
  // Any 2xx reply in JSON counts as answered. With no status in it the address is taken as not
  // found, and the button does not fail.
  QTest::newRow("a reply without a status") << false << 201 << QByteArray("{}") << kNotFound << false;
  // The body claims success, but the HTTP status 500 decides: the button fails and the advice
  // stays hidden.
  QTest::newRow("an HTTP failure: no dialog")
      << false << 500 << QByteArray(R"({"status":"success"})") << "" << true;
  QTest::newRow("not JSON") << false << 200 << QByteArray("<html>") << "" << true;
  QTest::newRow("offline") << true << 200 << QByteArray()
                           << "No Internet|Please connect to the internet and try again" << true;
}

void TestSendPassword::replies() {
  QFETCH(bool, offline);
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, told);
  QFETCH(bool, failed);
  Reminder s;
  s.backend.script(kReminder, ScriptedReply::json(body, status));
  s.type("emailField", "rep@zorv.demo");
  // Done after the page has opened and before the press, so the reminder's own request is the one
  // that meets a closed port. The reply scripted above is then not served.
  if (offline) s.backend.stopListening();
  QCOMPARE(s.press("sendPasswordButton") == platform::AsyncButton::State::Error, failed);
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  QVERIFY(!s.advised());
  QCOMPARE(s.pageRoutes(), (QStringList{"/SignIn", "/SendPasswordView"}));
}

void TestSendPassword::anInvalidAddressPostsNothing() {
  Reminder s;
  s.type("emailField", "rep.zorv.demo");
  s.press("sendPasswordButton");
  // Without the "@" the address is stopped by the form, before a request is made.
  QCOMPARE(s.backend.count(kReminder), 0);
  // The field tells; no dialog.
  QCOMPARE(s.errorUnder("emailField"), QStringLiteral("E-mail not valid"));
  QCOMPARE(s.toldDialogs(), QStringList());
}

void TestSendPassword::enterSends() {
  Reminder s;
  s.backend.script(kReminder, ScriptedReply::json(R"({"status":"success"})"));
  s.type("emailField", "rep@zorv.demo");
  QTest::keyClick(s.editor("emailField"), Qt::Key_Return);
  // A key press returns at once, so the answer has to be waited for here. The count afterwards
  // shows that Return sent the form once and not twice.
  QTRY_VERIFY(s.advised());
  QCOMPARE(s.backend.count(kReminder), 1);
}

void TestSendPassword::waysBackToSignIn() {
  {
    // The braces destroy the first fixture before the second is built, so each way back starts
    // from a fresh stack.
    Reminder s;
    s.router().backGesture();
    QTRY_COMPARE(s.pageRoutes(), QStringList{"/SignIn"});
  }
  Reminder s;
  QTest::mouseClick(s.find("appBarLeading"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/SignIn"});
}

QTEST_MAIN(TestSendPassword)
#include "tst_send_password.moc"
