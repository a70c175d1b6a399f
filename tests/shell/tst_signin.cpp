/*
 * Drives the sign-in page through a running app, with a scripted backend in place of the server,
 * and checks what the user and the device are left with. A test builds a screen, scripts the reply
 * to the sign-in request, types into the form and presses the button or Enter. It then reads the
 * results from the router's stack, the topmost dialog, the stored preferences and the recorded
 * requests. The reply has to be scripted before the press, because the press sends the request.
 */
#include "keyboard.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/auth/signincon.h"
#include "control/myservice/my_service.h"
#include "model/design/customtextformfield.h"
#include "model/design/dialog_frame.h"

#include "platform/preferences/preferences.h"
#include "platform/state/navigator.h"
#include "platform/state/page_transition.h"
#include "platform/state/router.h"
#include "platform/widgets/async_button.h"

#include "model/theme/app_colors.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace testing_support;

namespace {
const char* kSignIn = "/API2/auth/new_sign_in.php";

// One account row, spliced between a reply's opening text and its closing "]}". The null name and
// the numeric id and rule matter: the session test expects them to be stored as "", "17" and "0".
const QByteArray kRow =
    R"({"users_id":17,"users_name":null,"users_position":"Medical Rep.","users_zone":"Basra","users_email":"rep@zorv.demo","users_rule":0,"users_company":"zorv"})";

// Signed out, on the sign-in page, with stand-ins for the pages it leads to.
struct Screen : ScreenFixture {
  explicit Screen(const QVariantMap& preferences = {}, QSize window = {1000, 700})
      : ScreenFixture(options(preferences, window)) {}
  static Options options(const QVariantMap& preferences, QSize window) {
    Options options;
    options.signedIn = false;
    options.session = preferences;
    options.windowSize = window;
    // Every route the sign-in page can lead to in these tests needs an entry here. "/SignIn" is
    // not among them, since the real page is what is being tested.
    options.pages = {"/home", "/OTPView", "/UpdateInfoView", "/SendPasswordView", "/NewSignUp"};
    return options;
  }
  // Returns the line edit inside the form field, which is what takes key clicks and holds the
  // text. The lookup is not checked, so the name has to be that of a field on the current page.
  QLineEdit* field(const char* name) {
    return qobject_cast<QLineEdit*>(page()->findChild<CustomTextFormField*>(name)->editor());
  }
  platform::AsyncButton* button() { return page()->findChild<platform::AsyncButton*>("signInButton"); }
  platform::Preferences* prefs() { return &preferences(); }
  void type(const char* email, const char* password) {
    QTest::keyClicks(field("emailField"), email);
    QTest::keyClicks(field("passwordField"), password);
  }
  // Presses "Sign in" and waits until the button is back to its text, or gone with its page.
  platform::AsyncButton::State press() {
    // Collects the state changes in order. A full round is three of them: loading, the outcome,
    // then the button's text again.
    QList<platform::AsyncButton::State> seen;
    // A successful sign-in can replace the page and destroy the button. The QPointer turns null
    // then, which ends the wait below instead of leaving a dangling pointer.
    const QPointer<platform::AsyncButton> pressed = button();
    const QMetaObject::Connection watch =
        QObject::connect(pressed, &platform::AsyncButton::stateChanged, pressed,
                         [&seen](platform::AsyncButton::State state) { seen << state; });
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Running out of time only prints a warning. The caller still gets a state, worked out from
    // the changes seen so far.
    if (!QTest::qWaitFor([&] { return seen.size() >= 3 || !pressed; }, 10000))
      qWarning("the button did not settle");
    // The lambda holds a reference to the local list, so the connection must end before this
    // function returns; a later state change would otherwise write to a dead list.
    QObject::disconnect(watch);
    // The second change is the outcome: for Loading, Error, then text again, the result is Error.
    // With fewer than two changes the result is Loading, which callers read as "not an error".
    return seen.size() >= 2 ? seen[1] : platform::AsyncButton::State::Loading;
  }
};
}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share no members: each builds its own screen, so none depends
// on the order they run in.
class TestSignIn : public QObject {
  Q_OBJECT
 private slots:
  void replies_data();
  void replies();
  void successWritesTheSession();
  void verifyAndUpdateWays();
  void invalidFormPostsNothing();
  void fieldRules_data();
  void fieldRules();
  void eyeShowsThePassword();
  void enterInThePasswordSignsIn();
  void headerTextsStayOnTheAccent_data();
  void headerTextsStayOnTheAccent();
  void backGestureAsksToExit();
  void verifyQuestionOwnsTheKeyboard();
};

void TestSignIn::replies_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("fault");   // "time": no network time; "unsaved": the store cannot be written
  QTest::addColumn<QString>("dialog");  // title|text, or empty
  QTest::addColumn<int>("kind");        // the dialog's DialogKind
  QTest::addColumn<QString>("route");
  QTest::addColumn<bool>("failed");  // the button's failure face
  const QByteArray success = R"({"status":"success","data":[)" + kRow + "]}";
  // Stands for "no dialog expected". It is never compared with a real kind, because the kind is
  // checked only when a dialog is up.
  const int none = -1;
  const int error = int(DialogKind::error);
  const int info = int(DialogKind::info);
  // Several rows set more than one flag at once to pin down the order of the checks: status first,
  // then the e-mail verification, then the missing information. Here the status is "failure" and
  // otp_approved is "No", and the credentials message has to win.
  QTest::newRow("wrong credentials win over the other flags")
      << QByteArray(R"({"status":"failure","otp_approved":"No","data":[]})") << ""
      << "Attention !!|The email or password is either incorrect" << error << "/SignIn" << false;
  QTest::newRow("not activated wins over missing information")
      << QByteArray(R"({"status":"not approved","info_updated":"No","data":[]})") << ""
      << "Attention !!|This account is not activated." << info << "/SignIn" << false;
  QTest::newRow("not verified comes before the information step")
      << QByteArray(R"({"status":"success","otp_approved":"No","info_updated":"No","data":[)" + kRow + "]}")
      << ""
      << "Attention !!|Your email address has not yet been verified. Please verify your email address."
      << info << "/SignIn" << false;
  QTest::newRow("information missing")
      << QByteArray(R"({"status":"success","info_updated":"No","data":[)" + kRow + "]}") << ""
      << "Attention !!|You have another step to use the Velmora system. Please update your information."
      << info << "/SignIn" << false;
  // Failures of the request itself: the button's failure face, no dialog of the sign-in's own.
  const auto failsQuietly = [&](const char* name, const char* reply) {
    QTest::newRow(name) << QByteArray(reply) << ""
                        << "" << none << "/SignIn" << true;
  };
  failsQuietly("no account row", R"({"status":"success","data":[]})");
  failsQuietly("a row without its id", R"({"status":"success","data":[{"users_id":null,"users_name":"x"}]})");
  // Session keys take a text, a number or null; anything else would be stored as JSON text.
  failsQuietly("an id that is an object",
               R"({"status":"success","data":[{"users_id":{"a":1},"users_name":"x"}]})");
  failsQuietly(
      "a company that is a list",
      R"({"status":"success","data":[{"users_id":17,"users_zone":"Basra","users_company":["zorv"]}]})");
  failsQuietly("a rule that is a boolean",
               R"({"status":"success","data":[{"users_id":17,"users_rule":true}]})");
  failsQuietly("a verify row whose e-mail is an object",
               R"({"status":"success","otp_approved":"No","data":[{"users_id":17,"users_email":{"a":1}}]})");
  // Both fault rows use the good reply, so the failure can come only from the device's side.
  // Unlike the quiet failures above, they expect a dialog as well as the button's failure face.
  QTest::newRow("no network time") << success << "time"
                                   << "No Internet|Please connect to the internet and try again" << error
                                   << "/SignIn" << true;
  QTest::newRow("the session cannot be saved") << success << "unsaved"
                                               << "Attention !!|The sign-in could not be saved on this "
                                                  "device, so you are not signed in. Please try again."
                                               << error << "/SignIn" << true;
  QTest::newRow("success") << success << ""
                           << "" << none << "/home" << false;
}

void TestSignIn::replies() {
  QFETCH(QByteArray, reply);
  QFETCH(QString, fault);
  QFETCH(QString, dialog);
  QFETCH(int, kind);
  QFETCH(QString, route);
  QFETCH(bool, failed);
  Screen s;
  s.backend.script(kSignIn, ScriptedReply::json(reply));
  if (fault == "time") s.time.setMode(FakeTimeServer::Mode::Refusing);
  if (fault == "unsaved") {
    // A path that cannot become a file: a write fails even for root, unlike a read-only folder.
    const QString path = s.app->testEngine().preferencesFile();
    // The preferences file has to go first, as a folder cannot be made where a file stands. The
    // inner folder "kept" then leaves a non-empty folder at the file's path, which cannot simply
    // be removed or overwritten.
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path + "/kept"));
  }
  s.type("rep@zorv.demo", "Demo@2026");
  const platform::AsyncButton::State outcome = s.press();
  // Only Error is told apart from the rest, so a rejected login that merely shows a dialog counts
  // as not failed.
  QCOMPARE(outcome == platform::AsyncButton::State::Error, failed);
  QCOMPARE(s.app->router().currentRoute(), route);
  const auto top = s.probe->topDialog();
  // Title and text are joined with "|" to match the column. Without a dialog the result is an
  // empty string, so rows expecting none also fail if one appears.
  QCOMPARE(top ? top->title + "|" + top->text : QString(), dialog);
  if (top) {
    // The dialog's content may be the frame itself or a widget that holds it, so both are tried.
    auto* frame = qobject_cast<DialogFrame*>(top->content);
    if (!frame) frame = top->content->findChild<DialogFrame*>();
    QVERIFY(frame);
    QCOMPARE(int(frame->kind()), kind);
  }
  // A sign-in that did not end on the home screen leaves no session key behind.
  if (route != "/home") {
    for (const char* key :
         {"id", "username", "position", "zone", "email", "rule", "company", "logedIn", "timeEnter"})
      QVERIFY2(!s.prefs()->containsKey(key), key);
    // Only names starting with "/" are compared, because the dialog has not been answered yet at
    // this point. Tests that answer it first compare the whole stack.
    QCOMPARE(s.app->router().stackNames().filter(QRegularExpression("^/")), QStringList{"/SignIn"});
  }
  // Without network time nothing may be posted, so there is no request to inspect and the test
  // ends here.
  if (fault == "time") {
    QCOMPARE(s.backend.count(kSignIn), 0);
    return;
  }
  // If no request was recorded, value(0) gives an empty one, and the comparison below fails rather
  // than the list access crashing.
  const RecordedRequest sent = s.backend.requestsTo(kSignIn).value(0);
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "email", "password"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("password"), QStringLiteral("Demo@2026"));
}

void TestSignIn::successWritesTheSession() {
  Screen s;
  s.backend.script(kSignIn, ScriptedReply::json(R"({"status":"success","data":[)" + kRow + "]}"));
  // Records the keys in the order they are written. The connection is made before the press, so
  // that no early write is missed.
  QStringList written;
  QObject::connect(s.prefs(), &platform::Preferences::changed, s.prefs(),
                   [&](const QString& key) { written << key; });
  s.type("rep@zorv.demo", "Demo@2026");
  s.press();
  // Only the first nine writes are compared, since others such as "topicList" follow later. The
  // order counts too: the logedIn flag is written after the account's own values.
  QCOMPARE(written.mid(0, 9), (QStringList{"id", "username", "position", "zone", "email", "rule", "company",
                                           "logedIn", "timeEnter"}));
  QCOMPARE(s.prefs()->getString("id"), std::optional<QString>("17"));
  QCOMPARE(s.prefs()->getString("username"), std::optional<QString>(""));  // null name
  QCOMPARE(s.prefs()->getString("rule"), std::optional<QString>("0"));
  QCOMPARE(s.prefs()->getBool("logedIn"), std::optional<bool>(true));
  QVERIFY(QDateTime::fromString(*s.prefs()->getString("timeEnter"), "yyyy-MM-dd HH:mm:ss").isValid());
  // The topics follow, half a second later; the password is kept nowhere.
  QTRY_VERIFY(s.prefs()->containsKey("topicList"));
  // Runs after the topics have arrived, so that keys written late are searched for the password as
  // well.
  for (const QString& key : s.prefs()->keys()) QVERIFY(s.prefs()->get(key).toString() != "Demo@2026");
}

void TestSignIn::verifyAndUpdateWays() {
  Screen s;
  s.backend.script(kSignIn,
                   ScriptedReply::json(R"({"status":"success","otp_approved":"No","data":[)" + kRow + "]}"));
  s.type("rep@zorv.demo", "Demo@2026");
  s.press();
  // "Later" leaves the form as it was.
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  QCOMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
  QCOMPARE(s.field("emailField")->text(), QStringLiteral("rep@zorv.demo"));
  // The same form is sent a second time without retyping, and the one scripted reply has to answer
  // both presses.
  s.press();
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  QCOMPARE(s.app->router().stackNames(), QStringList{"/OTPView"});
  // The code screen asks for a new code on arrival.
  QCOMPARE(s.opened.last().second, QVariant(QVariantMap{{"fromSignIn", true}}));
  QCOMPARE(s.prefs()->getString("email"), std::optional<QString>("rep@zorv.demo"));
  // The two ways store different things. Verifying keeps the e-mail but no id, while updating the
  // information, tested below, does store the id.
  QVERIFY(!s.prefs()->containsKey("id"));

  Screen u;
  u.backend.script(kSignIn,
                   ScriptedReply::json(R"({"status":"success","info_updated":"No","data":[)" + kRow + "]}"));
  u.type("rep@zorv.demo", "Demo@2026");
  u.press();
  QVERIFY(u.probe->pressDialogButton("dialogRightButton"));
  QCOMPARE(u.app->router().stackNames(), QStringList{"/UpdateInfoView"});
  QCOMPARE(u.prefs()->getString("id"), std::optional<QString>("17"));
}

void TestSignIn::invalidFormPostsNothing() {
  Screen s;
  // Both fields break a rule: "ab" is no e-mail address, and "12345" has five characters where six
  // are needed. Both messages must appear together, so validation may not stop at the first bad
  // field.
  s.type("ab", "12345");
  s.press();
  QCOMPARE(s.backend.count(kSignIn), 0);
  QCOMPARE(s.probe->topDialog()->title, QStringLiteral("I think you forget some requirement"));
  auto* email = s.page()->findChild<CustomTextFormField*>("emailField");
  auto* password = s.page()->findChild<CustomTextFormField*>("passwordField");
  QCOMPARE(email->errorText(), std::optional<QString>("E-mail not valid"));
  QCOMPARE(password->errorText(), std::optional<QString>("The value can't be less than 6"));
}

// An empty message column means the field must show no error. Password lengths 6 and 15 are the
// accepted edges, and 16 is the first length that is too long.
void TestSignIn::fieldRules_data() {
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("emailMessage");
  QTest::addColumn<QString>("passwordMessage");
  QTest::newRow("16 characters") << "rep@zorv.demo"
                                 << "1234567890123456"
                                 << ""
                                 << "The value can't be more than 15";
  QTest::newRow("6 and 15 are fine") << "rep@zorv.demo"
                                     << "123456"
                                     << ""
                                     << "";
  QTest::newRow("15") << "rep@zorv.demo"
                      << "123456789012345"
                      << ""
                      << "";
  QTest::newRow("a 51-character e-mail") << QString(39, 'a') + "@zorv.demo.iq"
                                         << "123456"
                                         << "The value can't be more than 50"
                                         << "";
}

void TestSignIn::fieldRules() {
  QFETCH(QString, email);
  QFETCH(QString, password);
  QFETCH(QString, emailMessage);
  QFETCH(QString, passwordMessage);
  Screen s;
  s.type(email.toUtf8(), password.toUtf8());
  auto* controller = s.app->host().registry().find<SignInCon>();
  // Validates the form directly through the page's controller, without the button, so no reply has
  // to be scripted and no dialog gets in the way.
  controller->formKey.validate();
  auto* emailField = s.page()->findChild<CustomTextFormField*>("emailField");
  auto* passwordField = s.page()->findChild<CustomTextFormField*>("passwordField");
  // A field without an error has no text at all; value_or turns that into the empty string used in
  // the rows.
  QCOMPARE(emailField->errorText().value_or(""), emailMessage);
  QCOMPARE(passwordField->errorText().value_or(""), passwordMessage);
}

void TestSignIn::eyeShowsThePassword() {
  Screen s;
  s.type("rep@zorv.demo", "secret1");
  QCOMPARE(s.field("passwordField")->echoMode(), QLineEdit::Password);
  // The button is looked up again for each click. The test checks that the first click reveals the
  // text without changing it and that the second hides it again.
  QTest::mouseClick(s.page()->findChild<QWidget*>("showPasswordButton"), Qt::LeftButton);
  QCOMPARE(s.field("passwordField")->echoMode(), QLineEdit::Normal);
  QCOMPARE(s.field("passwordField")->text(), QStringLiteral("secret1"));
  QTest::mouseClick(s.page()->findChild<QWidget*>("showPasswordButton"), Qt::LeftButton);
  QCOMPARE(s.field("passwordField")->echoMode(), QLineEdit::Password);
}

void TestSignIn::enterInThePasswordSignsIn() {
  Screen s;
  // A rejected login keeps the page in place, and its dialog shows that the reply was handled.
  // Nothing here waits for the button, so both checks below poll.
  s.backend.script(kSignIn, ScriptedReply::json(R"({"status":"failure","data":[]})"));
  s.type("rep@zorv.demo", "secret1");
  QTest::keyClick(s.field("passwordField"), Qt::Key_Return);
  QTRY_COMPARE(s.backend.count(kSignIn), 1);
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList{"Attention !!"});
}

void TestSignIn::headerTextsStayOnTheAccent_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<int>("width");
  // Gives four rows, named like "dark, 360 wide", pairing each mode with a narrow and a wide
  // window.
  for (const bool dark : {false, true})
    for (const int width : {360, 1000})
      QTest::addRow("%s, %d wide", dark ? "dark" : "light", width) << dark << width;
}

// Both header texts lie on the accent panel, above its wave, in either mode and width.
void TestSignIn::headerTextsStayOnTheAccent() {
  QFETCH(bool, dark);
  QFETCH(int, width);
  Screen s({{"isDarkMode", dark}}, {width, 700});
  QWidget* header = s.page()->findChild<QWidget*>("signHeader");
  QVERIFY(header);
  // The picture is taken only once the header has its height and the page transition has ended; a
  // grab during the fade would hold blended colours that do not equal the accent.
  QTRY_VERIFY(header->isVisible() && header->height() >= 280);
  QTRY_VERIFY(!s.router().view()->transition());  // the page's fade is over
  const QImage picture = s.app->window().grab().toImage();
  for (const char* name : {"signHeaderTop", "signHeaderBottom"}) {
    auto* label = header->findChild<QLabel*>(name);
    // The text as drawn: its box shrunk to the text's own width, centred.
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    // Half the spare width is the left offset: a 300 pixel label with 200 pixels of text starts 50
    // pixels in. Using the whole label would test points far from the text.
    const QRect box(label->mapTo(&s.app->window(), QPoint((label->width() - textWidth) / 2, 0)),
                    QSize(textWidth, label->height()));
    // Three pixels wider on each side and two higher and lower, so the four corners fall on the
    // background rather than on a letter. A corner touching the wave would show another colour.
    const QRect around = box.adjusted(-3, -2, 3, 2);  // just clear of the glyphs
    for (const QPoint corner :
         {around.topLeft(), around.topRight(), around.bottomLeft(), around.bottomRight()})
      QVERIFY2(picture.pixelColor(corner) == AppColors::accent(),
               qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(corner.x()).arg(corner.y())));
  }
}

void TestSignIn::backGestureAsksToExit() {
  Screen s;
  s.app->router().backGesture();
  QCOMPARE(s.probe->topDialog()->title, QStringLiteral("Are you sure exit from Velmora !!"));
  // The right button is the answer that stays: the dialog closes and the sign-in page is still the
  // only entry.
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  QCOMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
}

// Signed in from the keyboard, the "Verify" question takes the keys: Tab stays on its two answers
// (never "Forget password?" behind it), and Enter answers it rather than signing in again.
void TestSignIn::verifyQuestionOwnsTheKeyboard() {
  Screen s;
  s.backend.script(kSignIn,
                   ScriptedReply::json(R"({"status":"success","otp_approved":"No","data":[)" + kRow + "]}"));
  QWidget* window = &s.app->window();
  // Keyboard focus works only in an active window, so this has to succeed before any key is sent.
  QVERIFY(activate(window));
  s.field("emailField")->setFocus();
  testing_support::type(window, "rep@zorv.demo");
  press(window, Qt::Key_Tab);
  testing_support::type(window, "Demo@2026");
  press(window, Qt::Key_Return);
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList{"Attention !!"});
  QWidget* dialog = s.probe->topDialog()->content;
  // Focus must move into the dialog by itself, on the right button. From there one Tab reaches the
  // left button and a second comes back round.
  QTRY_COMPARE(focusedName(), QStringLiteral("dialogRightButton"));
  press(window, Qt::Key_Tab);
  QCOMPARE(focusedName(), QStringLiteral("dialogLeftButton"));
  press(window, Qt::Key_Tab);
  QCOMPARE(focusedName(), QStringLiteral("dialogRightButton"));
  // The name alone does not prove where the focus is, so this also checks that the focused widget
  // lies inside the dialog.
  QVERIFY(dialog->isAncestorOf(focused()));
  press(window, Qt::Key_Return);
  QTRY_COMPARE(s.app->router().stackNames(), QStringList{"/OTPView"});
  // Two presses of Enter but a single request: the second one answered the question. The dialog
  // count confirms that the question was not asked again.
  QCOMPARE(s.backend.count(kSignIn), 1);
  QCOMPARE(s.probe->toldDialogs().size(), 1);
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included at the end, after the class.
QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
