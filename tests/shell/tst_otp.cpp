// The e-mail code check: a new code asked for only when opened from sign-in, the code field's five
// characters posted once complete, every answer against the code area and the resend row, and the
// way back to sign-in.
#include "account_screen.h"
#include "settle.h"

#include "control/auth/otpcon.h"

#include "platform/widgets/code_field.h"
#include "platform/widgets/section.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace testing_support;

namespace {
// Path under which the tests script the reply to a resend and count the requests for one.
const char* kResend = "/API2/auth/resend_code.php";
const char* kSubmit = "/API2/auth/submit_otp.php";
// Holds capitals, so the exact comparisons below also fail if the address changes case on its way
// to the message or to either request.
const QString kEmail = QStringLiteral("New.User@zorv.demo");

// One opened check page per test. AccountScreen gets the route, its arguments and the address
// under "email"; the helpers below read the page by widget name, so a renamed widget shows up here
// first.
struct Otp : AccountScreen {
  // The backend is scripted before the page opens: a resend goes out as it is built.
  explicit Otp(const QVariant& arguments = {}, const std::function<void(FakeBackend&)>& script = {})
      : AccountScreen("/OTPView", arguments, {{"email", kEmail}}, {"/SignIn"}, {1000, 700}, script) {}

  platform::CodeField* codeField() const { return find<platform::CodeField>("codeField"); }
  // A missing widget counts as not shown. Visibility is asked relative to the page, so a hidden
  // parent between the two counts while the state of the window itself does not.
  bool shown(const char* name) const {
    QWidget* widget = find(name);
    return widget && widget->isVisibleTo(page());
  }
  // The five boxes as one text with "-" for an empty box, so that the place of a gap shows too:
  // after typing 1234 it reads "1234-".
  QString boxes() const {
    QString text;
    for (int i = 0; i < 5; ++i)
      text += codeField()->box(i)->text().isEmpty() ? "-" : codeField()->box(i)->text();
    return text;
  }
  // The focus widget is looked up again for each character, because the focus moves from box to
  // box while typing. Characters have to be Latin-1, since toLatin1() gives 0 for others.
  void typeCode(const QString& code) const {
    for (const QChar c : code) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  // Empty when the message is hidden, so an expected "" in a test means that no message may be
  // seen, whatever text the hidden label holds.
  QString error() const { return shown("otpError") ? find<QLabel>("otpError")->text() : QString(); }
  bool resending() const { return shown("resendSpinner"); }
};
}  // namespace

class TestOtp : public QObject {
  Q_OBJECT
 private slots:
  void aNewCodeOnlyFromSignIn_data();
  void aNewCodeOnlyFromSignIn();
  void theResendButtonAsksAgain();
  void fourCharactersSubmitNothing();
  void answers_data();
  void answers();
  void correctingABoxSubmitsAgain();
  void aPasteSubmitsTheFirstFive();
  void verifiedLeadsBackToSignIn();
};

void TestOtp::aNewCodeOnlyFromSignIn_data() {
  QTest::addColumn<QVariant>("arguments");
  QTest::addColumn<int>("resends");
  QTest::newRow("from sign-in's Verify") << QVariant(QVariantMap{{"fromSignIn", true}}) << 1;
  QTest::newRow("from sign-up, without arguments") << QVariant() << 0;
  QTest::newRow("fromSignIn false") << QVariant(QVariantMap{{"fromSignIn", false}}) << 0;
  // Only the boolean true asks for a code: the text "true" must not be converted into one.
  QTest::newRow("fromSignIn as a text") << QVariant(QVariantMap{{"fromSignIn", "true"}}) << 0;
}

void TestOtp::aNewCodeOnlyFromSignIn() {
  QFETCH(QVariant, arguments);
  QFETCH(int, resends);
  // The answer waits, so that the spinner can be seen in the resend row meanwhile.
  Otp s(arguments, [](FakeBackend& backend) {
    ScriptedReply slow = ScriptedReply::json(R"({"status":"success"})");
    // Long enough for the checks of the spinner and the empty button text to run before the answer
    // arrives.
    slow.delayMs = 300;
    backend.script(kResend, slow);
  });
  QCOMPARE(findByName<QLabel>(s.page(), "otpMessage")->text(),
           QStringLiteral("Enter the One-Time Password (OTP) sent to your email address ") + kEmail + ".");
  // Absence can only be judged once the network is quiet; counting at once would miss a request
  // still on its way.
  if (resends == 0) {
    QVERIFY(waitForQuietNetwork(s.host()));
    QCOMPARE(s.backend.count(kResend), 0);
    QVERIFY(!s.resending());
    QCOMPARE(s.find<QPushButton>("resendButton")->text(), QStringLiteral("Resend"));
    return;
  }
  // Checked without waiting: the resend starts while the page is built, so the spinner has to be
  // there already.
  QVERIFY(s.resending());
  QCOMPARE(s.find<QPushButton>("resendButton")->text(), QString());
  QTRY_COMPARE(s.backend.count(kResend), 1);
  QTRY_VERIFY(!s.resending());
  QCOMPARE(s.find<QPushButton>("resendButton")->text(), QStringLiteral("Resend"));
  const RecordedRequest sent = s.backend.requestsTo(kResend).first();
  // The whole list of names is compared, so an additional field would fail as well as a missing
  // one.
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "email"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("email"), kEmail);
  QCOMPARE(s.toldDialogs(), QStringList());
}

void TestOtp::theResendButtonAsksAgain() {
  // Opened without arguments, the page sends no resend of its own, so the two requests counted
  // below are the two clicks. The reply is an HTTP 500 whose body is no JSON, the least usable
  // answer.
  Otp s({}, [](FakeBackend& backend) { backend.script(kResend, ScriptedReply::json("oops", 500)); });
  QTest::mouseClick(s.find("resendButton"), Qt::LeftButton);
  QVERIFY(s.resending());
  // Whatever the answer, the spinner goes; the button stays active meanwhile.
  QTest::mouseClick(s.find("resendButton"), Qt::LeftButton);
  QTRY_COMPARE(s.backend.count(kResend), 2);
  QTRY_VERIFY(!s.resending());
  // An offline request ends the spinner too, after "No Internet".
  s.backend.stopListening();
  // Clicked only after the backend has stopped listening, so this third request cannot connect and
  // takes the offline path instead of the scripted 500.
  QTest::mouseClick(s.find("resendButton"), Qt::LeftButton);
  QTRY_COMPARE(s.toldDialogs(), QStringList{"No Internet|Please connect to the internet and try again"});
  QTRY_VERIFY(!s.resending());
}

void TestOtp::fourCharactersSubmitNothing() {
  Otp s;
  s.typeCode("1234");
  // The wait comes before the count, so that a request sent too early, after the fourth character,
  // would be recorded by then.
  QVERIFY(waitForQuietNetwork(s.host()));
  QCOMPARE(s.backend.count(kSubmit), 0);
  QCOMPARE(s.boxes(), QStringLiteral("1234-"));
}

void TestOtp::answers_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("error");  // under the field
  QTest::addColumn<bool>("verified");
  QTest::newRow("accepted") << 200 << QByteArray(R"({"status":"success"})") << "" << true;
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})") << "Invalid OTP" << false;
  // Any reply that arrives without the success status is treated as a refusal, even with a 201.
  QTest::newRow("a reply without a status") << 201 << QByteArray("{}") << "Invalid OTP" << false;
  // The body says success, yet the HTTP status decides: the code is not verified, and no message
  // blames the code either.
  QTest::newRow("an HTTP failure: no new message")
      << 500 << QByteArray(R"({"status":"success"})") << "" << false;
}

void TestOtp::answers() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, error);
  QFETCH(bool, verified);
  Otp s;
  ScriptedReply reply = ScriptedReply::json(body, status);
  // Keeps the request open while the checking state is looked at below.
  reply.delayMs = 200;
  s.backend.script(kSubmit, reply);
  s.typeCode("24680");
  // Checking: the spinner in place of the field.
  QVERIFY(s.shown("otpChecking"));
  QVERIFY(!s.shown("codeField"));
  QTRY_VERIFY(!s.shown("otpChecking"));
  // value(0) yields an empty request if none was recorded, so the test fails at the comparison of
  // its fields, where first() on an empty list would not be allowed.
  const RecordedRequest sent = s.backend.requestsTo(kSubmit).value(0);
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "email", "otp"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("email"), kEmail);
  QCOMPARE(sent.field("otp"), QStringLiteral("24680"));
  QCOMPARE(s.shown("otpVerified"), verified);
  // The resend row goes only with a verified code; after a refusal or a failure another code can
  // still be asked for.
  QCOMPARE(s.shown("resendRow"), !verified);
  if (verified) {
    QCOMPARE(findByName<QLabel>(s.page(), "otpVerifiedText")->text(),
             QStringLiteral("The email has been verified"));
    return;
  }
  QVERIFY(s.shown("codeField"));
  QCOMPARE(s.error(), error);
  // The boxes keep their characters.
  QCOMPARE(s.boxes(), QStringLiteral("24680"));
}

void TestOtp::correctingABoxSubmitsAgain() {
  Otp s;
  // Replies are given in order: the first submission is refused and the second accepted, so
  // reaching the verified state proves that a second request went out.
  s.backend.scriptSequence(
      kSubmit, {ScriptedReply::json(R"({"status":"fail"})"), ScriptedReply::json(R"({"status":"success"})")});
  s.typeCode("24681");
  QTRY_COMPARE(s.error(), QStringLiteral("Invalid OTP"));
  // Back from the check, the keyboard is in the field again: Backspace takes the last character and
  // steps back to the box before, so the last two are typed again.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QCOMPARE(s.boxes(), QStringLiteral("2468-"));
  // Deleting leaves four characters, which must not post anything.
  QCOMPARE(s.backend.count(kSubmit), 1);
  s.typeCode("8");
  // The 8 goes into the fourth box again while the fifth is still empty, so the code is incomplete
  // and the count stays at 1. The 0 then completes 24680 and sends the second request.
  QCOMPARE(s.backend.count(kSubmit), 1);
  s.typeCode("0");
  QTRY_VERIFY(s.shown("otpVerified"));
  QCOMPARE(s.backend.requestsTo(kSubmit).value(1).field("otp"), QStringLiteral("24680"));
}

void TestOtp::aPasteSubmitsTheFirstFive() {
  Otp s;
  // Refused, so that the field comes back and its boxes can be read at the end.
  s.backend.script(kSubmit, ScriptedReply::json(R"({"status":"fail"})"));
  QApplication::clipboard()->setText("123456789");
  // Sent as the platform's paste shortcut to the focused box, so the whole way from the keyboard
  // through the clipboard is covered. Of the nine characters the first five are taken and the rest
  // dropped.
  QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
  QTRY_COMPARE(s.backend.count(kSubmit), 1);
  QCOMPARE(s.backend.requestsTo(kSubmit).first().field("otp"), QStringLiteral("12345"));
  QTRY_COMPARE(s.boxes(), QStringLiteral("12345"));
}

void TestOtp::verifiedLeadsBackToSignIn() {
  Otp s;
  s.backend.script(kSubmit, ScriptedReply::json(R"({"status":"success"})"));
  // Handed straight to the field, without clipboard or focus; it submits just as typing does.
  s.codeField()->paste("24680");
  QTRY_VERIFY(s.shown("otpVerified"));
  // Keyboard only: the button has the focus.
  QTRY_VERIFY(s.find("otpSignInButton")->hasFocus());
  QTest::keyClick(s.find("otpSignInButton"), Qt::Key_Space);
  // Only names starting with a slash are pages. A single "/SignIn" shows that the check page was
  // replaced and cannot be returned to.
  QCOMPARE(s.router().stackNames().filter(QRegularExpression("^/")), QStringList{"/SignIn"});
  QCOMPARE(s.opened.last().first, QStringLiteral("/SignIn"));
}

QTEST_MAIN(TestOtp)
#include "tst_otp.moc"
