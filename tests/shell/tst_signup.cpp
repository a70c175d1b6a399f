// The sign-up page: what it posts, every answer against the dialogs and the move to the code
// screen, the form's rules, the one eye over both passwords and the ways off the page.
#include "account_screen.h"

#include "control/auth/signupcon.h"

#include "platform/preferences/preferences.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace testing_support;

namespace {
const char* kSignUp = "/API2/auth/signup.php";
// Same "title|text" form that toldDialogs() gives, so it can be compared whole. The bar parts the
// dialog's title from its text.
const QString kExists = QStringLiteral(
    "Attention !!|The email exists. If you forget your password, return to the login page and click on "
    "'Forgot password'.");

// Puts the sign-up page on the screen and names the two routes it leaves for, the code screen and
// the sign-in page. Moves made are then read from the router's stack and from `opened`, which
// pairs each route with its arguments.
struct SignUp : AccountScreen {
  explicit SignUp(QSize window = {1000, 700})
      : AccountScreen("/NewSignUp", {}, {}, {"/OTPView", "/SignIn"}, window) {}
  // Goes through the fields' own input, so characters a field refuses are dropped here as they are
  // for a user. Pressing the button is left to the caller, which lets a test cut the backend off
  // between typing and sending.
  void fill(const QString& email, const QString& password, const QString& again) {
    type("emailField", email);
    type("passwordField", password);
    type("confirmPasswordField", again);
  }
  // Open dialogs sit in the same stack under names such as "dialog:Attention !!". Keeping just the
  // names that start with "/" lets a page check hold whether or not a dialog is open.
  QStringList pageRoutes() const { return router().stackNames().filter(QRegularExpression("^/")); }
};
}  // namespace

// Each test builds its own SignUp, so no preference, scripted reply or typed text passes from one
// to the next. A slot ending in _data feeds its rows to the slot of the same name without the
// ending.
class TestSignUp : public QObject {
  Q_OBJECT
 private slots:
  void successKeepsTheEmailAndOpensTheCodeScreen();
  void replies_data();
  void replies();
  void formRules_data();
  void formRules();
  void oneEyeForBothPasswords();
  void enterGoesOnAndSignsUp();
  void waysOffThePage();
};

void TestSignUp::successKeepsTheEmailAndOpensTheCodeScreen() {
  SignUp s;
  s.backend.script(kSignUp, ScriptedReply::json(R"({"status":"success"})"));
  // Both password fields lose the "&" alike, so the two still match, and "Secret1" with its 7
  // characters stays inside the limits of 6 and 15.
  s.fill("New.User@Zorv.demo", "Secret&1", "Secret&1");
  // The shared field takes no "&".
  QCOMPARE(s.editor("passwordField")->text(), QStringLiteral("Secret1"));
  s.press("signUpButton");
  // The code screen has to replace the sign-up page. Had it been laid on top, the list would read
  // "/NewSignUp", "/OTPView".
  QCOMPARE(s.pageRoutes(), QStringList{"/OTPView"});
  // Opened without arguments: the backend has just sent a code, the screen asks for none.
  QCOMPARE(s.opened.last().first, QStringLiteral("/OTPView"));
  QVERIFY(!s.opened.last().second.isValid());
  // The e-mail as typed, letter case and all.
  QCOMPARE(s.preferences().getString("email"), std::optional<QString>("New.User@Zorv.demo"));

  // value(0) gives an empty record if nothing was posted, so a missing request fails in the
  // comparisons below instead of reading past the end of the list.
  const RecordedRequest sent = s.backend.requestsTo(kSignUp).value(0);
  // The comparison fixes the order of the fields as well as their names, and shows that the
  // confirmation is not posted.
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "email", "password", "creation"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("email"), QStringLiteral("New.User@Zorv.demo"));
  QCOMPARE(sent.field("password"), QStringLiteral("Secret1"));
  // fromString() gives an invalid date when the text does not fit the pattern, so this checks the
  // format and not the moment itself.
  QVERIFY(QDateTime::fromString(sent.field("creation"), "yyyy-MM-dd HH:mm:ss").isValid());
  // The password is sent and kept nowhere.
  for (const QString& key : s.preferences().keys())
    QVERIFY(!s.preferences().get(key).toString().contains("Secret1"));
}

void TestSignUp::replies_data() {
  QTest::addColumn<QString>("fault");  // "offline", "time", or empty
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("told");  // the dialog "title|text", or empty
  QTest::addColumn<bool>("failed");   // the button's failure face
  QTest::newRow("the e-mail exists") << "" << 200 << QByteArray(R"({"status":"failure"})") << kExists
                                     << false;
  // A missing status is treated like a refusal, and 201 is not taken for an HTTP failure.
  QTest::newRow("a reply without a status") << "" << 201 << QByteArray("{}") << kExists << false;
  // The body claims success on purpose: the HTTP status must decide first, or the page would move
  // on to the code screen.
  QTest::newRow("an HTTP failure, no status: no dialog")
      << "" << 500 << QByteArray(R"({"status":"success"})") << "" << true;
  QTest::newRow("not JSON") << "" << 200 << QByteArray("<html>") << "" << true;
  QTest::newRow("offline") << "offline" << 200 << QByteArray()
                           << "No Internet|Please connect to the internet and try again" << true;
  // Tells the same as being offline, though the backend still answers here. The request count in
  // replies() is what separates the two cases.
  QTest::newRow("no network time: nothing posted")
      << "time" << 200 << QByteArray() << "No Internet|Please connect to the internet and try again" << true;
}

void TestSignUp::replies() {
  QFETCH(QString, fault);
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, told);
  QFETCH(bool, failed);
  SignUp s;
  s.backend.script(kSignUp, ScriptedReply::json(body, status));
  if (fault == "time") s.time.setMode(FakeTimeServer::Mode::Refusing);
  s.fill("new@zorv.demo", "secret1", "secret1");
  if (fault == "offline") s.backend.stopListening();
  // Two booleans are compared: a row with `failed` false accepts every state but Error.
  QCOMPARE(s.press("signUpButton") == platform::AsyncButton::State::Error, failed);
  QCOMPARE(s.pageRoutes(), QStringList{"/NewSignUp"});
  // An empty `told` has to become an empty list, since a list holding one empty string would not
  // equal "no dialogs".
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  // The e-mail is stored on success alone, so none of these rows may leave it behind.
  QVERIFY(!s.preferences().containsKey("email"));
  if (body == "<html>") QCOMPARE(s.probe->shownSnackbarMessages(), QStringList{"Unknown error"});
  if (fault == "time") QCOMPARE(s.backend.count(kSignUp), 0);
  // The form stays as typed, for another try.
  QCOMPARE(s.editor("emailField")->text(), QStringLiteral("new@zorv.demo"));
}

void TestSignUp::formRules_data() {
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("again");
  QTest::addColumn<QString>("emailMessage");
  QTest::addColumn<QString>("passwordMessage");
  QTest::addColumn<QString>("againMessage");
  QTest::newRow("a confirmation that differs") << "new@zorv.demo"
                                               << "secret1"
                                               << "secret2"
                                               << ""
                                               << ""
                                               << "The password is not match";
  // One character over the limit of 15. The confirmation is just as long but gets no message, as
  // it equals the password.
  QTest::newRow("16 characters") << "new@zorv.demo" << QString(16, 'p') << QString(16, 'p') << ""
                                 << "The value can't be more than 15"
                                 << "";
  // "sec" is both too short and different from the password; the length message wins.
  QTest::newRow("a short confirmation") << "new@zorv.demo"
                                        << "secret1"
                                        << "sec"
                                        << ""
                                        << ""
                                        << "The value can't be less than 6";
  QTest::newRow("everything wrong") << "ab"
                                    << "12345"
                                    << ""
                                    << "E-mail not valid"
                                    << "The value can't be less than 6"
                                    << "The value can't be less than 6";
}

void TestSignUp::formRules() {
  QFETCH(QString, email);
  QFETCH(QString, password);
  QFETCH(QString, again);
  QFETCH(QString, emailMessage);
  QFETCH(QString, passwordMessage);
  QFETCH(QString, againMessage);
  SignUp s;
  s.fill(email, password, again);
  s.press("signUpButton");
  QCOMPARE(s.backend.count(kSignUp), 0);
  // Nothing follows the bar because this dialog has a title and an empty text.
  QCOMPARE(s.toldDialogs(), QStringList{"I think you forget some requirment|"});
  QCOMPARE(s.errorUnder("emailField"), emailMessage);
  QCOMPARE(s.errorUnder("passwordField"), passwordMessage);
  QCOMPARE(s.errorUnder("confirmPasswordField"), againMessage);
}

void TestSignUp::oneEyeForBothPasswords() {
  SignUp s;
  s.fill("new@zorv.demo", "secret1", "secret1");
  // Either button must act on both fields. The second click of a round hides the passwords again,
  // which the opening checks of the next round rely on.
  for (const char* eye : {"showConfirmPasswordButton", "showPasswordButton"}) {
    QCOMPARE(s.editor("passwordField")->echoMode(), QLineEdit::Password);
    QCOMPARE(s.editor("confirmPasswordField")->echoMode(), QLineEdit::Password);
    QTest::mouseClick(s.find(eye), Qt::LeftButton);
    QCOMPARE(s.editor("passwordField")->echoMode(), QLineEdit::Normal);
    QCOMPARE(s.editor("confirmPasswordField")->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(s.find(eye), Qt::LeftButton);
  }
  QCOMPARE(s.editor("confirmPasswordField")->text(), QStringLiteral("secret1"));
}

void TestSignUp::enterGoesOnAndSignsUp() {
  SignUp s;
  // A refusal keeps the page in place and ends in one known dialog, which proves that the last
  // Enter really sent the form.
  s.backend.script(kSignUp, ScriptedReply::json(R"({"status":"failure"})"));
  s.type("emailField", "new@zorv.demo");
  QTest::keyClick(s.editor("emailField"), Qt::Key_Return);
  QVERIFY(s.editor("passwordField")->hasFocus());
  QTest::keyClicks(s.editor("passwordField"), "secret1");
  QTest::keyClick(s.editor("passwordField"), Qt::Key_Return);
  QVERIFY(s.editor("confirmPasswordField")->hasFocus());
  QTest::keyClicks(s.editor("confirmPasswordField"), "secret1");
  QTest::keyClick(s.editor("confirmPasswordField"), Qt::Key_Return);
  // A bare key click does not wait for the reply as press() does, so the dialog is polled for.
  QTRY_COMPARE(s.toldDialogs(), QStringList{kExists});
}

void TestSignUp::waysOffThePage() {
  SignUp s;
  // The back gesture asks before leaving the application; "No" stays.
  s.router().backGesture();
  QCOMPARE(s.probe->topDialog()->title, QStringLiteral("Are you sure exit from Velmora !!"));
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  QCOMPARE(s.pageRoutes(), QStringList{"/NewSignUp"});
  QTest::mouseClick(s.find("toSignInButton"), Qt::LeftButton);
  // Sign-in takes the place of the sign-up page, so no way back to the form is left in the stack.
  QCOMPARE(s.pageRoutes(), QStringList{"/SignIn"});
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSignUp)
#include "tst_signup.moc"
