/*
 * Checks the shared widgets and helpers that pages are made of: the download button, text fields
 * and their form, the app bar, floating button, pictures and labels, in light and dark. Typically
 * a test starts an AppFixture, gives onPage a function that builds the widget inside a page,
 * drives it with QTest's clicks and keys, and reads back its text, size, route stack or pixels.
 * The fixture comes first because widgets take its host. Layout, animation and coroutines finish
 * in the event loop, so their results are awaited with QTRY macros, while direct effects of a
 * click or key are compared at once.
 */
#include "app_fixture.h"
#include "app_probe.h"
#include "picture_checks.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/myservice/my_service.h"
#include "model/class/number_formated.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/buttons.h"
#include "model/design/custom_clip_path.h"
#include "model/design/customtextformfield.h"
#include "model/design/form_state.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/search_list.h"
#include "model/design/shown_picture.h"
#include "model/design/validators.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/function/snackexception.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/state/text_controller.h"
#include "platform/widgets/card_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace testing_support;

namespace {
// Puts `build`'s widget on a page of its own, shown in the window.
QWidget* onPage(AppFixture& app, std::function<QWidget*()> build) {
  QWidget* built = nullptr;
  // The page function refers to this function's own variables, so /kit may be opened through the
  // call below and not again after the return. Opening builds the page at once, which is why the
  // widget can be returned straight away.
  app.addPage("/kit", [&](platform::PageContext&, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    built = build();
    layout->addWidget(built);
    // The stretch takes the spare height, so the widget keeps its natural height at the top and is
    // not pulled down the whole window.
    layout->addStretch();
  });
  // Replaces the whole stack, so /kit is the bottom page and tests can compare complete stacks.
  app.router().offAllNamed("/kit");
  return built;
}

QCoro::Task<> delayed(int ms, bool fail) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
  if (fail) throw std::runtime_error("failed");
}
}  // namespace

// Each private slot is a test and the _data slots fill the tables. There are no fields: a test
// that needs an app makes its own fixture, so theme, size and preferences do not leak from one to
// the next.
class TestKit : public QObject {
  Q_OBJECT
 private slots:
  void handlingWidgetStates_data();
  void handlingWidgetStates();
  void buttonDownloadFaces();
  void buttonDownloadFailure();
  void buttonDownloadSlidesItsFaces();
  void ampersandRefused();
  void ownFormattersReplaceTheFilter();
  void arabicDigits_data();
  void arabicDigits();
  void multiLineFieldFormatsAndGrows();
  void formValidation();
  void appBarMoves();
  void responsiveWidths_data();
  void responsiveWidths();
  void actionButtonVisibility_data();
  void actionButtonVisibility();
  void floatingButtonOpensItsRoute();
  void floatingButtonKeepsClearOfTheBodyAndSnackbars_data();
  void floatingButtonKeepsClearOfTheBodyAndSnackbars();
  void checkBoxShowsItsTick_data();
  void checkBoxShowsItsTick();
  void darkScrollBarsAreDark();
  void clipPathWave();
  void picturesDecodedOnceAtTheirShownHeight_data();
  void picturesDecodedOnceAtTheirShownHeight();
  void toolTipsShowOutsideTextAsIs_data();
  void toolTipsShowOutsideTextAsIs();
  void picturesOfTheKit();
  void elidedLinesKeepTheirInk_data();
  void elidedLinesKeepTheirInk();
  void appBarTitleEndsInAnEllipsis_data();
  void appBarTitleEndsInAnEllipsis();
};

void TestKit::handlingWidgetStates_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("shown");
  QTest::newRow("loading") << int(StatusRequest::loading) << "waitingIndicator";
  QTest::newRow("fail") << int(StatusRequest::fail) << "noDataPicture";
  QTest::newRow("serverfailure") << int(StatusRequest::serverfailure) << "noInternetText";
  QTest::newRow("non, a request never started") << int(StatusRequest::non) << "noInternetText";
  QTest::newRow("success") << int(StatusRequest::success) << "content";
  // Two of the failures keep the content in view, unlike serverfailure, which replaces it with the
  // "No internet" text.
  QTest::newRow("serverException shows the content") << int(StatusRequest::serverException) << "content";
  QTest::newRow("offlinefailure shows the content") << int(StatusRequest::offlinefailure) << "content";
}

void TestKit::handlingWidgetStates() {
  QFETCH(int, status);
  QFETCH(QString, shown);
  auto* content = new QLabel("rows");
  content->setObjectName("content");
  HandlingWidget handling(StatusRequest::success, content);
  // The widget starts out on success, so the rows other than success test a change of state and
  // not just what the constructor shows.
  handling.setStatus(StatusRequest(status));
  QCOMPARE(handling.currentWidget()->objectName(), shown);
  if (shown == "noInternetText")
    QCOMPARE(qobject_cast<QLabel*>(handling.currentWidget())->text(), QStringLiteral("No internet"));
  if (shown == "noDataPicture") {
    const QPixmap picture = qobject_cast<QLabel*>(handling.currentWidget())->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.height(), 300);
  }
}

void TestKit::buttonDownloadFaces() {
  // The product's one-second "Waiting..." face, which the test configuration shortens to nothing.
  AppFixture::Options options;
  // Long enough for the test to see the "Waiting..." face and click during it.
  options.config.buttonWaitingMs = 1000;
  AppFixture app(options);
  int runs = 0;
  auto* download = static_cast<ButtonDownload*>(onPage(app, [&] {
    return new ButtonDownload(
        app.host(),
        [&]() -> QCoro::Task<> {
          // Counted as the action starts, before its 150 ms wait, so the counter tells how many
          // clicks were taken and not how many actions finished.
          ++runs;
          return delayed(150, false);
        },
        AppColors::accent(), "Save");
  }));
  platform::AsyncButton* button = download->button();
  QCOMPARE(button->text(), QStringLiteral("Save"));
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);  // refused: the action is running
  QCOMPARE(button->state(), platform::AsyncButton::State::Loading);
  QVERIFY(button->findChild<QWidget*>("circularSpinner")->isVisible());
  // After the 150 ms action the button passes to Success, which is the state that carries the
  // "Waiting..." text.
  QTRY_COMPARE(button->state(), platform::AsyncButton::State::Success);
  QCOMPARE(button->text(), QStringLiteral("Waiting..."));
  QTest::mouseClick(button, Qt::LeftButton);  // still refused while "Waiting..."
  // The face lasts 1000 ms, so the wait is given 2000 ms to leave room on a slow machine.
  QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("Save"), 2000);
  // Three clicks so far, one run: those made while loading and while waiting were dropped, not
  // queued.
  QCOMPARE(runs, 1);
  QTest::mouseClick(button, Qt::LeftButton);  // idle again: taken
  // Compared without waiting, because the action starts within the click.
  QCOMPARE(runs, 2);
}

// The first half follows an action that throws: the button shows a red "error" face and then its
// own text again. The second half destroys a button in the middle of its action and expects the
// action to finish all the same.
void TestKit::buttonDownloadFailure() {
  AppFixture app;
  auto* download = static_cast<ButtonDownload*>(onPage(app, [&] {
    return new ButtonDownload(
        app.host(), []() { return delayed(10, true); }, AppColors::accent(), "Send");
  }));
  platform::AsyncButton* button = download->button();
  QSignalSpy states(button, &platform::AsyncButton::stateChanged);
  QTest::mouseClick(button, Qt::LeftButton);
  QTRY_COMPARE(button->state(), platform::AsyncButton::State::Error);
  QCOMPARE(button->text(), QStringLiteral("error"));
  // Drawn red: the pill's colour at the middle of its top edge, clear of the text.
  const QImage face = button->grab().toImage();
  // Three pixels down is inside the pill but above the letters, so the pixel is plain background.
  QCOMPARE(face.pixelColor(face.width() / 2, 3), AppColors::destructiveRed());
  QTRY_COMPARE(button->text(), QStringLiteral("Send"));
  // The button went away while its action ran: the action is not cut short.
  bool finished = false;
  auto* doomed = new ButtonDownload(
      app.host(),
      [&]() -> QCoro::Task<> {
        co_await delayed(50, false);
        finished = true;
      },
      AppColors::accent(), "Go");
  doomed->show();
  QTest::mouseClick(doomed->button(), Qt::LeftButton);
  delete doomed;
  // Waiting here also keeps `finished` alive until the action has written to it.
  QTRY_VERIFY(finished);
}

// A new face slides in from below over 250 ms and the width follows from the old face's.
void TestKit::buttonDownloadSlidesItsFaces() {
  AppFixture app;
  auto* download = static_cast<ButtonDownload*>(onPage(app, [&] {
    // The action lasts 1500 ms, so the button stays on its loading face through all the
    // measurements.
    return new ButtonDownload(
        app.host(), []() { return delayed(1500, false); }, AppColors::accent(), "Send report");
  }));
  platform::AsyncButton* button = download->button();
  // The width means nothing until the page has been laid out, so the idle width is read after the
  // button has reached a believable size.
  QTRY_VERIFY(button->width() > 60);
  const int idle = button->width();
  auto* face = button->findChild<QVariantAnimation*>("asyncButtonFace");
  QVERIFY(face);
  QCOMPARE(face->duration(), 250);
  QCOMPARE(button->faceOffset(), 0);
  QTest::mouseClick(button, Qt::LeftButton);
  auto* spinner = button->findChild<QWidget*>("circularSpinner");
  // At the start: the spinner a whole height below its place, the pill as wide as the text's.
  QCOMPARE(button->faceOffset(), button->height());
  QVERIFY(spinner->y() >= button->height());
  QCOMPARE(button->sizeHint().width(), idle);
  // Half-way through: on its way up, the width between the two faces'.
  face->setCurrentTime(125);
  QVERIFY(button->faceOffset() > 0 && button->faceOffset() < button->height());
  QVERIFY(button->sizeHint().width() < idle && button->sizeHint().width() > 32);
  // At the end: in its place, a small square round the 16-pixel spinner.
  face->setCurrentTime(250);
  QCOMPARE(button->faceOffset(), 0);
  QCOMPARE(button->sizeHint().width(), 32);
  // The size hint changes at once with the animation, but the real width follows when the layout
  // next runs, hence the wait.
  QTRY_COMPARE(button->width(), 32);
  QVERIFY((spinner->geometry().center() - button->rect().center()).manhattanLength() <= 1);  // centred
}

// Without formatters of its own a field drops "&" whether it is typed or pasted, and keeps the
// rest: "A&B" becomes "AB". The field and its controller must agree after each edit, and text set
// on the controller must appear in the field.
void TestKit::ampersandRefused() {
  AppFixture app;
  TextController text;
  auto* field = static_cast<CustomTextFormField*>(
      onPage(app, [&] { return new CustomTextFormField(&text, {.maxLines = 1}); }));
  auto* edit = qobject_cast<QLineEdit*>(field->editor());
  QTest::keyClicks(edit, "A&B");
  QCOMPARE(edit->text(), QStringLiteral("AB"));
  QCOMPARE(text.text(), QStringLiteral("AB"));
  // A paste made up entirely of refused characters must leave the text as it was.
  QApplication::clipboard()->setText("&&");
  edit->paste();
  QCOMPARE(edit->text(), QStringLiteral("AB"));
  // The controller's text shows in the field, and back.
  text.setText("Nile");
  QCOMPARE(edit->text(), QStringLiteral("Nile"));
}

// An empty formatter list that is given differs from no list at all: it replaces the built-in
// filter with nothing, so "A&B" passes whole.
void TestKit::ownFormattersReplaceTheFilter() {
  AppFixture app;
  TextController text;
  auto* field = static_cast<CustomTextFormField*>(onPage(
      app, [&] { return new CustomTextFormField(&text, {.maxLines = 1, .formatters = Formatters{}}); }));
  QTest::keyClicks(field->editor(), "A&B");
  QCOMPARE(text.text(), QStringLiteral("A&B"));
}

// Each row starts from a text, types more at its end and names the result. Arabic-Indic digits are
// turned into Western ones, Western digits pass, and letters are refused without losing what stood
// there.
void TestKit::arabicDigits_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("result");
  QTest::newRow("Arabic-Indic one two three") << "" << QString::fromUtf16(u"\u0661\u0662\u0663") << "123";
  QTest::newRow("a letter after 12 is refused") << "12"
                                                << "x"
                                                << "12";
  // U+06F1 belongs to the extended Arabic-Indic digits, a separate block from U+0661. It is
  // dropped and not converted.
  QTest::newRow("extended digits are refused") << "" << QString::fromUtf16(u"\u06F1") << "";
  QTest::newRow("Western digits pass") << "4"
                                       << "05"
                                       << "405";
}

void TestKit::arabicDigits() {
  QFETCH(QString, start);
  QFETCH(QString, typed);
  QFETCH(QString, result);
  AppFixture app;
  TextController text(start);
  auto* field = static_cast<CustomTextFormField*>(onPage(app, [&] {
    return new CustomTextFormField(
        &text, {.maxLines = 1, .formatters = Formatters{std::make_shared<ArabicToWesternNumberFormatter>()}});
  }));
  auto* edit = qobject_cast<QLineEdit*>(field->editor());
  // Typing has to continue after the starting text: "4" followed by "05" gives "405" with the
  // cursor at the end.
  edit->setCursorPosition(int(edit->text().size()));
  // Arabic text is typed as key events carrying it (keyClicks asserts on non-ASCII).
  for (const QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(edit->text(), result);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), QString());  // deleting everything is accepted
}

// With maxLines of 3 the editor is a plain text edit that grows with its lines up to three.
// Shift+Return breaks the line, while Return alone reports that the user is done.
void TestKit::multiLineFieldFormatsAndGrows() {
  AppFixture app;
  TextController text;
  bool done = false;
  auto* field = static_cast<CustomTextFormField*>(onPage(
      app, [&] { return new CustomTextFormField(&text, {.onDone = [&] { done = true; }, .maxLines = 3}); }));
  auto* edit = qobject_cast<QPlainTextEdit*>(field->editor());
  QVERIFY(edit);
  // Measured while the field is empty, as the height of a single line to compare the grown field
  // with.
  const int oneLine = edit->height();
  QTest::keyClicks(edit, "a&b");
  QCOMPARE(text.text(), QStringLiteral("ab"));
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(edit, "second");
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(edit, "third");
  QVERIFY(edit->height() > oneLine);
  const int threeLines = edit->height();
  QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(edit, "fourth");
  QCOMPARE(edit->height(), threeLines);  // at most three lines, then it scrolls
  QCOMPARE(text.text(), QStringLiteral("ab\nsecond\nthird\nfourth"));
  QTest::keyClick(edit, Qt::Key_Return);
  QVERIFY(done);
  // The Return that called onDone must not leave a line break behind in the text.
  QVERIFY(!text.text().endsWith('\n'));
}

// Two required fields share one form. The name field shows its error when the form is validated;
// the note field also checks itself as the user types.
void TestKit::formValidation() {
  AppFixture app;
  FormState form;
  TextController name;
  TextController note;
  CustomTextFormField* nameField = nullptr;
  CustomTextFormField* noteField = nullptr;
  onPage(app, [&] {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    // No validateMode is given here, which leaves this field to wait for the form. Both fields
    // join the form through the `form` option.
    nameField =
        new CustomTextFormField(&name, {.validator = requiredTextValidator, .maxLines = 1, .form = &form});
    noteField = new CustomTextFormField(
        &note,
        {.validator = requiredTextValidator, .validateMode = ValidateMode::onUserInteraction, .form = &form});
    layout->addWidget(nameField);
    layout->addWidget(noteField);
    return box;
  });
  // Both fields are empty, and both must show their error after this one call, so validation does
  // not stop at the first failure.
  QVERIFY(!form.validate());
  QCOMPARE(nameField->errorText(), std::optional<QString>("This is required"));
  QCOMPARE(noteField->errorText(), std::optional<QString>("This is required"));
  // The error is also set as a property on the editor, where a style sheet can select on it.
  QVERIFY(nameField->editor()->property("validationError").toBool());
  QTest::keyClicks(noteField->editor(), "x");  // validated as the user types
  QVERIFY(!noteField->errorText());
  QTest::keyClicks(nameField->editor(), "Sara");
  // "Sara" is already valid, but the old message stays until validate() runs again on the next
  // line.
  QVERIFY(nameField->errorText());  // only when the form is validated again
  QVERIFY(form.validate());
  QVERIFY(!nameField->errorText());
  QCOMPARE(form.fieldCount(), 2);
}

// Drives the bar's buttons and compares the whole route stack after each click. The bar is looked
// up afresh on the current page every time, because leaving a page takes its bar with it.
void TestKit::appBarMoves() {
  AppFixture app;
  AppHost* host = &app.host();
  app.addPage("/home");
  app.addPage("/bar", [host](platform::PageContext&, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new MyAppBar(*host, "Reports", false));
  });
  app.addPage("/backbar", [host](platform::PageContext&, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new MyAppBar(*host, "Details", true));
  });
  app.router().offAllNamed("/home");
  app.router().toNamed("/bar");
  auto* bar = app.router().currentPage()->findChild<MyAppBar*>("appBar");
  QCOMPARE(bar->height(), 70);
  QTest::mouseClick(bar->findChild<QToolButton*>("appBarLeading"), Qt::LeftButton);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  app.router().toNamed("/bar");
  QTest::mouseClick(app.router().currentPage()->findChild<QToolButton*>("appBarHome"), Qt::LeftButton);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  // Two pages above home, so the outcomes differ: one step back leaves /home and /bar, while going
  // home would leave /home alone. The bar made with `true` must do the former.
  app.router().toNamed("/bar");
  app.router().toNamed("/backbar");
  QTest::mouseClick(app.router().currentPage()->findChild<QToolButton*>("appBarLeading"), Qt::LeftButton);
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/bar"}));
  // The bar is the accent in light mode.
  const QImage picture = app.router().currentPage()->findChild<MyAppBar*>("appBar")->grab().toImage();
  QCOMPARE(picture.pixelColor(picture.width() / 2, 3), AppColors::accent());
}

// Up to the limit the child takes the window's whole width; at 1200 it stops at 700.
void TestKit::responsiveWidths_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<int>("child");
  QTest::newRow("451") << 451 << 451;
  QTest::newRow("450") << 450 << 450;
  QTest::newRow("1200") << 1200 << 700;
}

void TestKit::responsiveWidths() {
  QFETCH(int, window);
  QFETCH(int, child);
  AppFixture app({window, 600});
  auto* content = new QWidget;
  onPage(app, [&] { return new ResponsiveDesign(content); });
  QTRY_COMPARE(content->width(), child);
  // One pixel is allowed because QRect's center() rounds down: 700 wide in 1200 covers columns 250
  // to 949, whose centre is 599, against 600 for the window.
  QVERIFY(qAbs(content->geometry().center().x() - window / 2) <= 1);
}

// Each row is a stored rule and position with the expected visibility. Rule 2 shows the buttons to
// a manager, and the two MSL positions see them under the rules 0 and 1 tried here.
void TestKit::actionButtonVisibility_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("shown");
  QTest::newRow("leader, representative") << "1"
                                          << "Medical Rep." << false;
  QTest::newRow("company-wide") << "2"
                                << "Manager" << true;
  QTest::newRow("MSL Junior, any rule") << "0"
                                        << "MSL Junior" << true;
  QTest::newRow("MSL") << "1"
                       << "MSL" << true;
  // Empty values are not written at all, so this row runs with both keys absent from the
  // preferences.
  QTest::newRow("no session") << ""
                              << "" << false;
}

void TestKit::actionButtonVisibility() {
  QFETCH(QString, rule);
  QFETCH(QString, position);
  QFETCH(bool, shown);
  AppFixture app;
  platform::Preferences* prefs = &app.preferences();
  if (!rule.isEmpty()) prefs->setString("rule", rule);
  if (!position.isEmpty()) prefs->setString("position", position);
  QPushButton* button = nullptr;
  QPushButton* floating = nullptr;
  onPage(app, [&] {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    button = ActionButton(app.host(), {}, "Update File", AppColors::accent());
    floating = FloatingButtonDesign(app.host());
    layout->addWidget(button);
    layout->addWidget(floating);
    return box;
  });
  // Both kinds of button must follow the same rule. Since the page is on screen, isVisible() being
  // false means that the button itself is hidden.
  QCOMPARE(button->isVisible(), shown);
  QCOMPARE(floating->isVisible(), shown);
  // A hidden widget is left out of its layout, so with both buttons gone the box must ask for less
  // than 40 pixels of height.
  if (!shown) QCOMPARE(button->parentWidget()->layout()->sizeHint().height() < 40, true);  // takes no space
}

void TestKit::floatingButtonOpensItsRoute() {
  AppFixture app;
  app.addPage("/vacationinsert");
  QPushButton* button = nullptr;
  onPage(app, [&] {
    button = CustomFloatingButton(app.host(), {}, "/vacationinsert", "Add new vacation");
    return button;
  });
  QTest::mouseClick(button, Qt::LeftButton);
  // The route is pushed on top of /kit and does not replace it, so the user can come back.
  QCOMPARE(app.router().stackNames(), (QStringList{"/kit", "/vacationinsert"}));
}

void TestKit::floatingButtonKeepsClearOfTheBodyAndSnackbars_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// The floating button leaves the body's last line in sight (a grid's summary row sits there), and
// stands above a snackbar at the bottom; the snackbar's text reads over the dark content beneath.
void TestKit::floatingButtonKeepsClearOfTheBodyAndSnackbars() {
  QFETCH(bool, dark);
  AppFixture app({360, 640}, {{"isDarkMode", dark}});
  QWidget* body = nullptr;
  QPushButton* button = nullptr;
  app.addPage("/kit", [&](platform::PageContext&, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // White on black in both themes, so the snackbar is later judged over the darkest background a
    // body can offer.
    body = new QLabel("Total vacations : 8 ");
    body->setObjectName("body");
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    body->setPalette(palette);
    button = CustomFloatingButton(app.host(), {}, "/kit", "Add new vacation", AppIcons::kAdd);
    layout->addWidget(new PageScaffold({.body = body, .floatingButton = button, .scroll = false}));
  });
  app.router().offAllNamed("/kit");
  QTRY_VERIFY(button && button->isVisible());
  QWidget* window = &app.window();
  // The button, body and snackbar have different parents. Their rectangles can be compared once
  // all of them are in the window's coordinates.
  const auto inWindow = [window](QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
  };
  QVERIFY(!inWindow(button).intersects(inWindow(body)));
  QCOMPARE(inWindow(body).bottom() < inWindow(button).top(), true);

  snackException(app.host(), "The data has been failed to upload");
  QWidget* snackbar = app.router().snackbars()->currentWidget();
  QTRY_VERIFY(snackbar && snackbar->isVisible());
  // The button has to move up to make room for the snackbar, so the two may overlap for a moment.
  QTRY_VERIFY(!inWindow(button).intersects(inWindow(snackbar)));
  QVERIFY(inWindow(button).bottom() < inWindow(snackbar).top());
  QVERIFY(inWindow(snackbar).intersects(inWindow(body)));  // it lies over the body's dark content
  QVERIFY(window->grab().save(picturePath(dark ? "kit-snackbar-dark.png" : "kit-snackbar-light.png")));
  auto* message = snackbar->findChild<QLabel*>("snackbarMessage");
  QVERIFY2(readability(message) >= 4.5, qPrintable(QString::number(readability(message))));
  // Closed, it gives the button its place back.
  closeAllSnackbarsAction(app.host());
  // With the snackbar gone the button returns to 16 pixels above its parent's lower edge. QRect's
  // bottom() is the last row inside, hence the further 1: in a parent 640 high it is 623.
  QTRY_COMPARE(button->geometry().bottom(), button->parentWidget()->height() - 16 - 1);
}

void TestKit::checkBoxShowsItsTick_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// A ticked box shows a tick inside it, not only its fill.
void TestKit::checkBoxShowsItsTick() {
  QFETCH(bool, dark);
  AppFixture app({400, 300}, {{"isDarkMode", dark}});
  QCheckBox* box = nullptr;
  onPage(app, [&] {
    box = new QCheckBox("Alternative Item 1");
    return box;
  });
  QTRY_VERIFY(box && box->isVisible());
  QStyleOptionButton option;
  option.initFrom(box);
  // Asks the style where the square is, because the grabbed picture also holds the caption, whose
  // ink must not be taken for a tick.
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  // Three pixels are cut from each side so that the square's border plays no part in the colours
  // measured.
  const QRect inside = indicator.adjusted(3, 3, -3, -3);
  QImage unticked = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The unticked box must hold no accent colour; otherwise finding it as the fill after ticking
  // would prove nothing.
  QVERIFY(!holdsColor(unticked, inside, AppColors::accent(), 12));
  box->setChecked(true);
  const QImage ticked = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QVERIFY(ticked.save(picturePath(dark ? "kit-checkbox-dark.png" : "kit-checkbox-light.png")));
  // Inside the ticked box the commonest colour is the fill, and the colour that stands out from it
  // is the tick. The fill must be close to the accent and the tick must contrast clearly with it.
  const QColor fill = commonColor(ticked, inside);
  QVERIFY(contrast(fill, AppColors::accent()) < 1.1);
  QVERIFY2(contrast(inkColor(ticked, inside, fill), fill) >= 4.5, "no tick in the box");
}

// On the dark pages the scroll bars are dark too, with a handle that can be seen.
void TestKit::darkScrollBarsAreDark() {
  AppFixture app({400, 300}, {{"isDarkMode", true}});
  QScrollArea* area = nullptr;
  onPage(app, [&] {
    area = new QScrollArea;
    auto* tall = new QWidget;
    // Much taller than the area, so that the vertical scroll bar has to appear.
    tall->setMinimumHeight(2000);
    area->setWidget(tall);
    area->setMinimumHeight(250);
    return area;
  });
  QTRY_VERIFY(area && area->verticalScrollBar()->isVisible());
  QScrollBar* bar = area->verticalScrollBar();
  const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QVERIFY(shot.save(picturePath("kit-scrollbar-dark.png")));
  // The commonest colour can stand for the track because the handle is short: about 250 of 2000
  // pixels are in view, so it covers roughly an eighth of the bar.
  const QColor track = commonColor(shot, shot.rect());
  QVERIFY2(contrast(track, Qt::black) < 2.0, qPrintable(track.name()));
  // The handle is a filled bar that stands out from the track, not an outline: down the middle of
  // the bar, a long run of pixels in another colour than the track's.
  int longest = 0;
  int run = 0;
  for (int y = 0; y < shot.height(); ++y) {
    // Counts neighbouring pixels that differ from the track and starts again at each one that does
    // not. An outlined handle would give two short runs, one for each edge, where a filled one
    // gives a single long run.
    run = contrast(QColor::fromRgb(shot.pixel(shot.width() / 2, y)), track) >= 1.8 ? run + 1 : 0;
    longest = qMax(longest, run);
  }
  QVERIFY2(longest >= 20, qPrintable(QString::number(longest)));
}

// The heights differ between the rows on purpose. The pictures are kept outside any object of the
// test, so a repeated height could be answered with the pixmap the other row had made.
void TestKit::picturesDecodedOnceAtTheirShownHeight_data() {
  QTest::addColumn<bool>("prepared");  // decoded on a worker first, or by the page itself
  QTest::addColumn<int>("height");
  QTest::newRow("prepared") << true << 80;
  QTest::newRow("decoded by the page") << false << 61;
}

// The pictures of the first pages are decoded and scaled once, at their shown height, and every
// page built later takes the same pixmap.
void TestKit::picturesDecodedOnceAtTheirShownHeight() {
  QFETCH(bool, prepared);
  QFETCH(int, height);
  const QString source = QStringLiteral(":/assets/img/l2.png");
  // Runs the preparation to its end before the page asks for the picture, so the first request
  // below finds it ready.
  if (prepared) testing_support::await(prepareShownPictures({{source, height}}));
  const QPixmap first = shownPicture(source, height);
  QVERIFY(!first.isNull());
  QCOMPARE(first.height(), height);
  // Equal cache keys mean the two pixmaps share the same data, which comparing their pixels would
  // not show.
  QCOMPARE(shownPicture(source, height).cacheKey(), first.cacheKey());
  // Prepared again, or asked for again: still the one shelved.
  testing_support::await(prepareShownPictures({{source, height}}));
  QCOMPARE(shownPicture(source, height).cacheKey(), first.cacheKey());
  // An asset that does not exist gives a null pixmap, not an error.
  QVERIFY(shownPicture(QStringLiteral(":/assets/img/no-such-picture.png"), height).isNull());
}

// Probes the shape at a few points for a size of 400 by 200. Three quarters of the height is 150,
// so a point at 140 by the left edge is inside, while 160 at the middle and 185 in the right half
// fall below the wave.
void TestKit::clipPathWave() {
  const QPainterPath path = CustomClipPath({400, 200});
  QVERIFY(path.contains(QPointF(10, 140)));    // the left edge reaches down to three quarters
  QVERIFY(!path.contains(QPointF(300, 185)));  // below the dip of the right half
  QVERIFY(path.contains(QPointF(100, 120)));
  QVERIFY(!path.contains(QPointF(200, 160)));  // below the middle of the wave
  QCOMPARE(path.boundingRect().top(), 0.0);
}

void TestKit::toolTipsShowOutsideTextAsIs_data() {
  QTest::addColumn<QString>("widget");
  QTest::addColumn<QString>("text");
  // Three texts for each of the two widgets make six rows, named like "elidedLabel, markup".
  for (const char* widget : {"GenrealInfo", "elidedLabel"}) {
    QTest::addRow("%s, markup", widget) << widget << "<b>Dr. Ali</b> & <i>partners</i>";
    // "< 5 mg >" resembles a tag. Qt's tooltips guess whether a text is rich, and one taken for
    // rich text would lose its markup, and in the next row its line break.
    QTest::addRow("%s, comparisons", widget) << widget << "dose < 5 mg > 2 mg";
    QTest::addRow("%s, two lines", widget) << widget << "first line\nsecond line";
  }
}

// The cut rows of outside text (a user's info, a notification's body) carry the whole text as their
// tooltip, which shows it exactly as it is.
void TestKit::toolTipsShowOutsideTextAsIs() {
  QFETCH(QString, widget);
  QFETCH(QString, text);
  AppFixture app({320, 400});
  QWidget* row = onPage(app, [&]() -> QWidget* {
    if (widget == "GenrealInfo") return GenrealInfo(AppIcons::kInfo, text);
    return elidedLabel(text, QStringLiteral("genrealInfoText"));
  });
  // elidedLabel returns the label itself, while GenrealInfo returns a row that holds one. Both use
  // the same object name, so the check can find either.
  auto* label = row->objectName() == "genrealInfoText" ? qobject_cast<QLabel*>(row)
                                                       : row->findChild<QLabel*>("genrealInfoText");
  QVERIFY(label);
  QCOMPARE(shownToolTip(label), text);
}

// Puts the kit on one page and saves it as a picture in light and in dark, for a person to look
// at. What is checked here is that the screen comes to rest and that the picture could be written.
void TestKit::picturesOfTheKit() {
  for (const bool dark : {false, true}) {
    AppFixture app({700, 700}, {{"isDarkMode", dark}});
    AppHost* host = &app.host();
    TextController name("Nour");
    TextController empty;
    FormState form;
    app.addPage("/kit", [&](platform::PageContext&, QWidget* page) {
      auto* layout = new QVBoxLayout(page);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(new MyAppBar(*host, "Daily Report", true));
      layout->addWidget(
          new CustomTextFormField(&name, {.hint = "Name", .label = "Doctor name", .maxLines = 1}));
      layout->addWidget(new CustomTextFormField(
          &empty, {.hint = "Note", .validator = requiredTextValidator, .form = &form}));
      layout->addWidget(new ButtonDownload(
          app.host(), []() { return delayed(1, false); }, AppColors::accent(), "Save"));
      layout->addWidget(CustomActionButton({}, "Add Note", AppColors::accent()));
      layout->addWidget(CustomElevatedButtonRed({}, "Delete"));
      layout->addStretch();
    });
    app.router().offAllNamed("/kit");
    // Called for its effect: the note field is empty, so its error message appears and becomes
    // part of the picture. The result is not needed.
    form.validate();
    // Grabbed earlier, the picture could catch an animation or a layout half done.
    QVERIFY(waitForStillScreen(app.router()));
    QVERIFY(app.window().grab().save(picturePath(dark ? "kit-dark.png" : "kit-light.png")));
  }
}

namespace {
// The rows of `picture` that hold ink (any pixel not fully transparent): first and last.
std::pair<int, int> inkRows(const QImage& picture) {
  // Both stay at -1 for a picture without ink, which the caller checks before comparing heights.
  int first = -1;
  int last = -1;
  for (int y = 0; y < picture.height(); ++y) {
    // Reading a line as QRgb needs 32 bits to a pixel with an alpha channel; both callers pass
    // ARGB32_Premultiplied images.
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      if (first < 0) first = y;
      last = y;
      // One inked pixel settles the row, so the rest of it need not be read.
      break;
    }
  }
  return {first, last};
}

// `text` in `font` drawn on a canvas far larger than its line: nothing of it is cut.
std::pair<int, int> freeInkRows(const QString& text, const QFont& font) {
  QImage canvas(2000, 300, QImage::Format_ARGB32_Premultiplied);
  // Starts fully transparent, so that any alpha left afterwards comes from the text.
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The point's y is the baseline, not the top: at 150 of 300 there is ample room for marks above
  // and below it.
  painter.drawText(QPointF(10, 150), text);
  // The painter must let go of the canvas before its pixels are read.
  painter.end();
  return inkRows(canvas);
}
}  // namespace

void TestKit::elidedLinesKeepTheirInk_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("bold");
  // Arabic inside an English line may be drawn from another font with other heights than the
  // label's own, which is what could cut the line's ink.
  const QString mixed = QStringLiteral(
      "Reminder: the meeting \u0641\u064A \u0627\u0644\u0645\u0643\u062A\u0628 "
      "tomorrow at nine, bring the quarterly figures and the visit plans");
  QTest::newRow("English and Arabic") << mixed << false;
  QTest::newRow("English and Arabic, bold") << mixed << true;
  QTest::newRow("Arabic")
      << QStringLiteral(
             "\u0627\u062C\u062A\u0645\u0627\u0639 \u0641\u064A \u0627\u0644\u0645\u0643\u062A\u0628 "
             "\u063A\u062F\u0627 \u0641\u064A \u0627\u0644\u062A\u0627\u0633\u0639\u0629 "
             "\u0635\u0628\u0627\u062D\u0627 \u0645\u0639 \u062C\u0645\u064A\u0639 "
             "\u0627\u0644\u0641\u0631\u064A\u0642 \u0648\u0627\u0644\u0645\u062F\u064A\u0631\u064A\u0646 "
             "\u0641\u064A \u0627\u0644\u0634\u0631\u0643\u0629")
      << false;
  QTest::newRow("English") << QStringLiteral("Quarterly: judging the yearly figures, pages of graphs")
                           << false;
}

// One line cut with an ellipsis is drawn whole in height, whatever scripts it mixes: its dots
// under the baseline, and its tallest marks, are all there.
void TestKit::elidedLinesKeepTheirInk() {
  // Draws the elided label in a real card, then draws the same text freely on a large canvas, and
  // compares how many rows of ink each has. Fewer rows in the label would mean that its top or
  // bottom was cut.
  QFETCH(QString, text);
  QFETCH(bool, bold);
  AppFixture app({1280, 700});
  QLabel* label = nullptr;
  auto* list = qobject_cast<platform::CardList*>(onPage(app, [&]() -> QWidget* {
    platform::CardList* cards = cardList("cards");
    cards->setMinimumHeight(300);
    cards->setRows({.count = 1,
                    .id = [](int) { return QStringLiteral("one"); },
                    .key = [](int) { return QStringLiteral("one"); },
                    .build = [&](int) -> QWidget* {
                      auto* card = new QWidget;
                      auto* column = new QVBoxLayout(card);
                      column->setSpacing(2);
                      column->addWidget(plainLabel("Title"));
                      // Repeated five times so that even the shortest text overflows a window 1280
                      // wide and must be cut.
                      label = elidedLabel(QStringList(5, text).join(u' '), "line");
                      (bold ? fontStyle15Bold() : fontStyle15()).applyTo(label);
                      column->addWidget(label);
                      column->addWidget(plainLabel("an hour ago"));
                      return card;
                    }});
    return cards;
  }));
  QVERIFY(list);
  // The label's own text carries the ellipsis once it has been cut, and the cut depends on the
  // final width, so this waits for the layout as well.
  QTRY_VERIFY(label && label->isVisible() && label->text().endsWith(QChar(0x2026)));
  QVERIFY(list->grab().save(
      picturePath(QStringLiteral("elided-line-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'))));
  QImage drawn(label->size(), QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  // DrawChildren without the background flag leaves the image transparent around the letters, so
  // inkRows sees the text alone.
  label->render(&drawn, {}, {}, QWidget::DrawChildren);
  // Takes the text as cut and the label's own font, so both drawings hold the same glyphs and
  // differ just in the room they had.
  const auto [freeTop, freeBottom] = freeInkRows(label->text(), label->font());
  const auto [top, bottom] = inkRows(drawn);
  // Rules out a label that drew nothing. The rows are then compared as differences because the two
  // baselines lie at different heights: ink from 4 to 20 equals ink from 138 to 154.
  QVERIFY(top >= 0);
  // As many rows of ink as the line drawn with nothing around it: none cut above or below.
  QCOMPARE(bottom - top, freeBottom - freeTop);
}

// At 360 pixels the title has to be cut, in both themes; at 1280 it has room to stay whole.
void TestKit::appBarTitleEndsInAnEllipsis_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<bool>("cut");
  QTest::newRow("360, light") << 360 << false << true;
  QTest::newRow("360, dark") << 360 << true << true;
  QTest::newRow("1280") << 1280 << false << false;
}

// A title longer than the bar's room between its buttons ends in an ellipsis, its start in place;
// with room enough it is whole.
void TestKit::appBarTitleEndsInAnEllipsis() {
  QFETCH(int, width);
  QFETCH(bool, dark);
  QFETCH(bool, cut);
  AppFixture app({width, 600}, {{"isDarkMode", dark}});
  AppHost* host = &app.host();
  auto* bar =
      qobject_cast<MyAppBar*>(onPage(app, [host] { return new MyAppBar(*host, "Users Management", false); }));
  QVERIFY(bar);
  auto* title = bar->findChild<QLabel*>("appBarTitle");
  // The title is cut to the bar's width, so the bar must have its final width before the text is
  // read.
  QTRY_VERIFY(title->isVisible() && bar->width() == width);
  QVERIFY(bar->grab().save(
      picturePath(QStringLiteral("app-bar-%1-%2.png").arg(width).arg(dark ? "dark" : "light"))));
  const int room = title->contentsRect().width();
  // Whether cut or not, the text must fit the label's inner width. A title clipped by painting
  // would be wider than its room here.
  QVERIFY2(title->fontMetrics().horizontalAdvance(title->text()) <= room, qPrintable(title->text()));
  if (cut) {
    QVERIFY(title->text().endsWith(QChar(0x2026)));
    // The start of the title must survive, so the cut has to come at the end and not at the front
    // or in the middle.
    QVERIFY(title->text().startsWith("Users"));
  } else {
    QCOMPARE(title->text(), QStringLiteral("Users Management"));
  }
}

// Supplies main() with a QApplication for the widgets, the clipboard and the grabs. The moc output
// is included after it because TestKit, with its Q_OBJECT, is declared in this source file.
QTEST_MAIN(TestKit)
#include "tst_kit.moc"
