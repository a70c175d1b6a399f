// The way in of new accounts against the demo backend, through the real pages: a sign-up that
// confirms its e-mail code and gives its personal information with a photo, the account whose
// e-mail is not verified yet, and the one whose personal information is missing.
#include "app_fixture.h"
#include "app_probe.h"
#include "demo_backend.h"
#include "features/accounts.h"
#include "scripted_file_picker.h"

#include "control/auth/updateinfocon.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"

#include "platform/feedback/feedback.h"
#include "platform/state/router.h"
#include "platform/widgets/async_button.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testing_support;

namespace {
const QString kAttention = QStringLiteral("Attention !!");

// Each test builds one of these: a demo backend, the app pointed at it, a probe on what the app
// shows and a scripted file picker, with helpers that act on the page now on top.
struct WayIn {
  WayIn() : app(options(backend)), probe(app.host()), picker(app.host().channels()) {}
  // Static because it runs inside the constructor's initializer list, before the app exists. It
  // takes the base URL and the time port from the running backend, so the app talks to this test's
  // own instance.
  static AppFixture::Options options(const demo::DemoBackend& backend) {
    AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.timeServer = QStringLiteral("127.0.0.1");
    options.config.timePort = backend.timePort();
    return options;
  }
  // Must stay declared before app: members are built in declaration order, and the app's options
  // are read from the backend. Destruction goes the other way, so the backend outlives the app
  // that uses it.
  demo::DemoBackend backend{0, 0};
  AppFixture app;
  AppProbe probe;
  ScriptedFilePicker picker;

  QStringList stack() { return app.router().stackNames(); }
  // Searches the current page only, so a name such as emailField, used on several pages, gives the
  // one on top. The result is null when nothing matches; some checks rely on that, while type and
  // editor need the widget to be there.
  template <class T = QWidget>
  T* find(const QString& name) {
    return app.router().currentPage()->findChild<T*>(name);
  }
  QLineEdit* editor(const QString& name) {
    return qobject_cast<QLineEdit*>(find<CustomTextFormField>(name)->editor());
  }
  // Inserts at the cursor instead of replacing the text, so a field that is typed into a second
  // time has to be cleared first.
  void type(const QString& name, const QString& text) {
    editor(name)->setFocus();
    editor(name)->insert(text);
  }
  void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
  // Presses the page's submit button and waits until its action has ended.
  void press(const QString& name) {
    // A guarded pointer, because the action may change the page and destroy the button. It then
    // turns null, which the wait below also takes as the end.
    const QPointer<platform::AsyncButton> button = find<platform::AsyncButton>(name);
    // Shared with the connection, which outlives this call while the button lives.
    const auto ended = std::make_shared<bool>(false);
    // Connected before the click so that an action that ends quickly is not missed. Entering
    // Loading sets the flag to false, and any other state sets it to true.
    QObject::connect(button, &platform::AsyncButton::stateChanged, button,
                     [ended](platform::AsyncButton::State state) {
                       *ended = state != platform::AsyncButton::State::Loading;
                     });
    QTest::mouseClick(button, Qt::LeftButton);
    // Gives up after 10 seconds. A failed QVERIFY here returns from press only, so the calling
    // test runs on to its next check.
    QVERIFY(QTest::qWaitFor([&] { return *ended || !button; }, 10000));
  }
  void signIn(const QString& email, const QString& password) {
    type("emailField", email);
    type("passwordField", password);
    press("signInButton");
  }
  // Types the code into the code field, which has the keyboard.
  void typeCode(const QString& code) {
    // The page may give the box its focus a little later, so this waits for it. The focus widget
    // is then asked for again at each character, since the focus can move from box to box while
    // typing.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "codeBox0");
    for (const QChar c : code) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  QString lastTold() { return probe.told().isEmpty() ? QString() : probe.told().last().title; }
};
}  // namespace

// Every slot builds its own WayIn, so accounts, sent mail and open pages do not carry over from
// one test to the next.
class TestDemoWayIn : public QObject {
  Q_OBJECT
 private slots:
  void aNewAccountsWholeWay();
  void anUnverifiedAccountConfirmsItsCode();
  void aNewcomerGivesThePersonalInformation();
};

void TestDemoWayIn::aNewAccountsWholeWay() {
  WayIn w;
  QCOMPARE(w.stack(), QStringList{"/SignIn"});
  w.click("signUpButton");
  QCOMPARE(w.stack(), QStringList{"/NewSignUp"});
  w.type("emailField", "New.Rep@zorv.demo");
  w.type("passwordField", "Secret1");
  w.type("confirmPasswordField", "Secret1");
  w.press("signUpButton");
  QCOMPARE(w.stack(), QStringList{"/OTPView"});
  // The mail is recorded with the capitals as typed, while the sign-in and the user lookup further
  // down find the same account in lower case.
  QCOMPARE(w.backend.state<demo::SentMail>().codes, QStringList{"New.Rep@zorv.demo"});

  // A wrong code first, then the demo's.
  w.typeCode("13579");
  // The label does not exist until the code is refused. The expression is evaluated again on each
  // try, and gives an empty string until then instead of using a null pointer.
  QTRY_COMPARE(w.find<QWidget>("otpError") ? w.find<QLabel>("otpError")->text() : QString(),
               QStringLiteral("Invalid OTP"));
  // One Backspace for each of the five digits of the wrong code, sent to whichever box has the
  // focus at that moment.
  for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  w.typeCode(demo::kEmailCode);
  QTRY_VERIFY(w.find("otpVerified"));
  w.click("otpSignInButton");
  QCOMPARE(w.stack(), QStringList{"/SignIn"});

  // Signing in now asks for the personal information.
  w.signIn("new.rep@zorv.demo", "Secret1");
  QVERIFY(w.probe.pressDialogButton("dialogRightButton"));
  QCOMPARE(w.stack(), QStringList{"/UpdateInfoView"});
  auto* form = w.app.host().registry().find<UpdateInfoCon>();
  w.type("usernameField", QStringLiteral("سالم كاظم جواد"));
  // The two dates are set on the page's controller, not typed into widgets.
  form->birth.setText("1995-03-04");
  form->hiring.setText("2024-02-01");
  auto* zones = w.find<CustomDropMenuMulti>("zoneMenu");
  zones->openMenu();
  zones->tapRow(3);
  QTest::mouseClick(zones->menu()->findChild<QPushButton*>("dropdownOk"), Qt::LeftButton);
  QVERIFY(chooseInDropdown(w.find<CustomDropMenu>("adressMenu"), QStringLiteral("البصرة")));
  w.type("phoneField", "07709998877");
  // The folder is deleted when this object goes out of scope, so it has to live until the photo
  // has been submitted.
  QTemporaryDir folder;
  QFile photo(folder.filePath("me.png"));
  QVERIFY(photo.open(QIODevice::WriteOnly));
  photo.write("PNG");
  // Closing writes the buffered bytes to disk before the path is handed on.
  photo.close();
  // The answer is scripted before the click that asks for a file.
  w.picker.pick(photo.fileName());
  w.click("photoButton");
  // The chosen file may arrive after the click returns; submitting earlier could send the form
  // without it.
  QTRY_VERIFY(form->pickedImage);
  w.press("updateInfoButton");

  // Dialogs appear in the stack above the page, as "dialog:" and their title.
  QCOMPARE(w.stack(), (QStringList{"/SignIn", "dialog:Success"}));
  QCOMPARE(
      w.probe.topDialog()->text,
      QStringLiteral("Your personal information in the Velmora database has been updated. Please contact "
                     "your leader to review the information and activate your account."));
  const demo::DemoUser* user = w.backend.data().userByEmail("new.rep@zorv.demo");
  QCOMPARE(user->name, QStringLiteral("سالم كاظم جواد"));
  QCOMPARE(user->zone, QStringLiteral("البصرة"));
  QCOMPARE(user->phone, QStringLiteral("07709998877"));
  QVERIFY(user->image.endsWith(".png"));

  // Until a leader activates it, the account is told so.
  w.app.router().closeAllDialogs();
  w.editor("emailField")->clear();
  w.editor("passwordField")->clear();
  w.signIn("new.rep@zorv.demo", "Secret1");
  QCOMPARE(w.probe.topDialog()->text, QStringLiteral("This account is not activated."));
  QCOMPARE(w.stack().first(), QStringLiteral("/SignIn"));
}

void TestDemoWayIn::anUnverifiedAccountConfirmsItsCode() {
  WayIn w;
  w.signIn(demo::accounts::kNotVerified, demo::kPassword);
  QVERIFY(w.probe.pressDialogButton("dialogRightButton"));
  QCOMPARE(w.stack(), QStringList{"/OTPView"});
  // Opened from sign-in: a new code goes out.
  QTRY_COMPARE(w.backend.state<demo::SentMail>().codes, QStringList{demo::accounts::kNotVerified});
  w.typeCode(demo::kEmailCode);
  QTRY_VERIFY(w.find("otpVerified"));
  w.click("otpSignInButton");
  w.signIn(demo::accounts::kNotVerified, demo::kPassword);
  QTRY_COMPARE(w.stack(), QStringList{"/home"});
}

void TestDemoWayIn::aNewcomerGivesThePersonalInformation() {
  WayIn w;
  // The password reminder on the way: the demo "mails" it.
  w.click("forgetPasswordButton");
  QTRY_COMPARE(w.stack(), (QStringList{"/SignIn", "/SendPasswordView"}));
  w.type("emailField", demo::accounts::kNoPersonalInfo.toUpper());
  w.press("sendPasswordButton");
  QVERIFY(w.find("sentPanel"));
  // Typed in capitals, yet recorded in the constant's own spelling.
  QCOMPARE(w.backend.state<demo::SentMail>().passwords, QStringList{demo::accounts::kNoPersonalInfo});
  QTest::mouseClick(w.find("sentSignInButton"), Qt::LeftButton);
  QCOMPARE(w.stack(), QStringList{"/SignIn"});

  w.signIn(demo::accounts::kNoPersonalInfo, demo::kPassword);
  QVERIFY(w.probe.pressDialogButton("dialogRightButton"));
  QCOMPARE(w.stack(), QStringList{"/UpdateInfoView"});
  // A phone number another account has is refused, and the photo is to be chosen again.
  const QString taken = w.backend.data().userByEmail(demo::accounts::kRepresentative)->phone;
  // With an empty number the refusal below would prove nothing.
  QVERIFY(!taken.isEmpty());
  auto* form = w.app.host().registry().find<UpdateInfoCon>();
  w.type("usernameField", QStringLiteral("نور الهدى سالم"));
  form->birth.setText("1993-01-09");
  form->hiring.setText("2023-10-01");
  auto* zones = w.find<CustomDropMenuMulti>("zoneMenu");
  zones->openMenu();
  zones->tapRow(1);
  QTest::mouseClick(zones->menu()->findChild<QPushButton*>("dropdownOk"), Qt::LeftButton);
  QVERIFY(chooseInDropdown(w.find<CustomDropMenu>("adressMenu"), QStringLiteral("النجف")));
  w.type("phoneField", taken);
  QTemporaryDir folder;
  QFile photo(folder.filePath("me.jpg"));
  QVERIFY(photo.open(QIODevice::WriteOnly));
  photo.write("JPG");
  photo.close();
  w.picker.pick(photo.fileName());
  w.click("photoButton");
  QTRY_VERIFY(form->pickedImage);
  w.press("updateInfoButton");
  QCOMPARE(w.lastTold(), QStringLiteral("Phone number it's exists"));
  // The refused submit has dropped the photo, so the second try picks it again.
  QVERIFY(!form->pickedImage);

  w.app.router().closeAllDialogs();
  // Only the phone and the photo are given anew; the name, dates, zone and address stay from the
  // first try.
  w.editor("phoneField")->clear();
  w.type("phoneField", "07501112233");
  w.picker.pick(photo.fileName());
  w.click("photoButton");
  QTRY_VERIFY(form->pickedImage);
  w.press("updateInfoButton");
  QCOMPARE(w.stack(), (QStringList{"/SignIn", "dialog:Success"}));
  // Read from the backend's data, so it shows that the update was stored and not just announced.
  QVERIFY(w.backend.data().userByEmail(demo::accounts::kNoPersonalInfo)->infoUpdated);
}

QTEST_MAIN(TestDemoWayIn)
#include "tst_demo_way_in.moc"
