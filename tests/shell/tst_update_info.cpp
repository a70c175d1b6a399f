// The personal information of a new account: the photo picked through the runner's file picking
// and its checks, the form's rules, the upload's parts in order, and every answer against the
// dialogs, the photo button and the move back to sign-in.
#include "account_screen.h"
#include "picture_checks.h"
#include "scripted_file_picker.h"
#include "settle.h"
#include "test_paths.h"

#include "control/auth/updateinfocon.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"

#include "platform/widgets/calendar_picker.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>

using namespace testing_support;

namespace {
// A scripted reply is registered under this path and the recorded requests are looked up by it, so
// both sides of a test have to use the same constant.
const char* kUpload = "/API2/auth/update_info.php";
// An Arabic name because the form insists on one: the Latin "Sara Ali" is answered with an error
// under the field.
const QString kName = QStringLiteral("سارة علي حسن");
const QString kBasra = QStringLiteral("البصرة");
const QString kIraq = QStringLiteral("العراق");
// The photo button's text while no photo is held; seeing it again after a pick means that the
// photo was dropped.
const QString kChoose = QStringLiteral("Choose image");
// Told dialogs are compared as title, bar, message, so a bar at the end stands for a dialog
// without a message. The wording is compared letter by letter.
const QString kForgot = QStringLiteral("I think you forget some requirment|");

// Each test builds its own, so the page, the backend's script and the picked photo start afresh
// every time.
struct UpdateInfo : AccountScreen {
  // Signed out with the id sign-in's "Update" wrote, the page opened alone as that choice does.
  explicit UpdateInfo(bool dark = false)
      : AccountScreen("/UpdateInfoView", {}, {{"id", "17"}, {"isDarkMode", dark}}, {"/SignIn"}),
        picker(host().channels()) {}

  // Built from the host's channels, which works because the base class is constructed before this
  // member.
  ScriptedFilePicker picker;
  // Removes itself and its files on destruction, so a picked path is good only while this fixture
  // lives.
  QTemporaryDir folder;

  // Gives access to what the widgets do not show, such as pickedImage, and to the date texts that
  // fillValid sets directly.
  UpdateInfoCon* form() const { return controller<UpdateInfoCon>(); }
  QString photoButton() const { return find<QPushButton>("photoButton")->text(); }
  // Keeps the names that begin with a slash, so other entries on the stack cannot disturb a
  // comparison of pages.
  QStringList pageRoutes() const { return router().stackNames().filter(QRegularExpression("^/")); }

  // A file of `bytes` in the test's folder, picked by the next tap on the photo button.
  QByteArray pickPhoto(const QString& name, const QByteArray& bytes = "PNG-PICTURE") {
    // Every pick rewrites this one file. The name the user would see goes to the picker
    // separately, so it may hold quotes that some file systems refuse.
    QFile file(folder.filePath(QStringLiteral("photo.bin")));
    // QVERIFY returns without a value and cannot be used in a function that returns bytes, so a
    // failed write ends the run instead.
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the photo");
    file.write(bytes);
    // Closing flushes the buffered bytes, so the whole picture is on disk before its path is
    // handed out.
    file.close();
    picker.pick(file.fileName(), name);
    // Handed back so that a test can compare them with the image part of the upload.
    return bytes;
  }
  // Taps the photo button and waits until the pick has been handled.
  void tapPhoto() {
    // Read before the click, so the wait below also works for later taps: with two calls already
    // recorded it waits for the third.
    const qsizetype calls = picker.calls().size();
    QTest::mouseClick(find("photoButton"), Qt::LeftButton);
    QTRY_COMPARE(picker.calls().size(), calls + 1);
    // The scripted dialog answers on the next turn; its answer is handled at once.
    QVERIFY(runPosted());
  }
  // The rows are tapped in the order given, and that order ends up in the zone text: {3, 0} gives
  // Basra and then Iraq.
  void tickZones(const QList<int>& rows) const {
    auto* menu = find<CustomDropMenuMulti>("zoneMenu");
    menu->openMenu();
    for (int row : rows) menu->tapRow(row);
    // The OK button is looked up in the opened menu, not in the page.
    QTest::mouseClick(findByName<QPushButton>(menu->menu(), "dropdownOk"), Qt::LeftButton);
  }
  // Every field valid; the dates as the date picker writes them.
  void fillValid() {
    // The photo is left out on purpose, as noPhotoPostsNothing relies on it. The position is not
    // chosen either, yet the upload carries "Medical Rep.".
    type("usernameField", kName);
    // Set through the controller because a click on a date field opens the calendar.
    form()->birth.setText("1990-05-01");
    form()->hiring.setText("2020-09-15");
    tickZones({3, 0});
    chooseInDropdown(find<CustomDropMenu>("adressMenu"), kBasra);
    // Eleven digits, the shortest number the form takes; "0780" is refused as less than 11.
    type("phoneField", "07801234567");
  }
};
}  // namespace

class TestUpdateInfo : public QObject {
  Q_OBJECT
 private slots:
  void theFormGoesInOneUploadAndLeadsToSignIn();
  void photoChecks_data();
  void photoChecks();
  void aRefusedOrCancelledPickKeepsTheEarlierPhoto();
  void aLongNameKeepsToANarrowWindow();
  void anInvalidFormDropsThePhoto();
  void noPhotoPostsNothing();
  void replies_data();
  void replies();
  void datesOpenTheirDecades_data();
  void datesOpenTheirDecades();
  void logoReadsInBothThemes_data();
  void logoReadsInBothThemes();
};

void TestUpdateInfo::theFormGoesInOneUploadAndLeadsToSignIn() {
  UpdateInfo s;
  // Scripted before anything is sent, so the answer is ready when the button is pressed.
  s.backend.script(kUpload, ScriptedReply::json(R"({"status":"success"})"));
  s.fillValid();
  // A name that needs escaping in the part's header.
  const QByteArray bytes = s.pickPhoto("me \"2026\".JPEG");
  // pickPhoto only prepares the picker's answer, so the button must not change until it is tapped.
  QCOMPARE(s.photoButton(), kChoose);
  s.tapPhoto();
  QCOMPARE(s.picker.calls().value(0).value("type"), QVariant("image"));
  QCOMPARE(s.photoButton(),
           QStringLiteral("Image name: me \"2026\".JPEG\n Click again if you want to change"));
  // The checks that follow do not wait, so they count on the answer having been handled when press
  // returns.
  s.press("updateInfoButton");

  // The whole stack is compared: the form must be gone, not left underneath sign-in.
  QCOMPARE(s.pageRoutes(), QStringList{"/SignIn"});
  QCOMPARE(s.toldDialogs(),
           QStringList{"Success|Your personal information in the Velmora database has been updated. Please "
                       "contact your leader to review the information and activate your account."});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));

  // With nothing recorded, value(0) gives an empty request, and the comparison of the parts fails
  // instead of an index running out of range.
  const RecordedRequest sent = s.backend.requestsTo(kUpload).value(0);
  QStringList parts;
  for (const RecordedPart& part : sent.parts) parts << part.name;
  // Comparing lists checks the order of the parts as well as their names, and that there is no
  // extra one.
  QCOMPARE(parts, (QStringList{"dbName", "id", "username", "birth", "hiring", "position", "zone", "phone",
                               "adress", "creation", "image"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("id"), QStringLiteral("17"));
  QCOMPARE(sent.field("username"), kName);
  QCOMPARE(sent.field("birth"), QStringLiteral("1990-05-01"));
  QCOMPARE(sent.field("hiring"), QStringLiteral("2020-09-15"));
  QCOMPARE(sent.field("position"), QStringLiteral("Medical Rep."));
  // Ticked third zone first, then the country: handed over in the order chosen.
  QCOMPARE(sent.field("zone"), kBasra + ", " + kIraq);
  QCOMPARE(sent.field("phone"), QStringLiteral("07801234567"));
  QCOMPARE(sent.field("adress"), kBasra);
  // The value depends on the clock, so only its format is checked.
  QVERIFY(QDateTime::fromString(sent.field("creation"), "yyyy-MM-dd HH:mm:ss").isValid());
  // The list of parts compared above ends in "image", so the part is known to exist before the
  // pointer is used.
  const RecordedPart* image = sent.part("image");
  QCOMPARE(image->bytes, bytes);
  // Each quote in the name becomes %22, since a bare one would end the quoted file name in the
  // part's header.
  QCOMPARE(image->fileName, QStringLiteral("me %222026%22.JPEG"));
}

void TestUpdateInfo::photoChecks_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("told");  // empty: taken
  const QString extension =
      QStringLiteral("Invalid Image Extension|The image should have a .jpg or .png extension.");
  const QString tooLarge =
      QStringLiteral("Image Size Exceeded|The size of the image should be less than 2 MB.");
  // The limit itself is accepted: 2 * 1024 * 1024 = 2097152 bytes pass, and the next row's 2097153
  // do not.
  QTest::newRow("2 MB exactly") << "a.jpg" << qint64(2097152) << "";
  QTest::newRow("a byte more") << "a.jpg" << qint64(2097153) << tooLarge;
  // What follows the last dot counts, whatever its case: "scan.final.JPEG" is judged by "JPEG".
  QTest::newRow("an extension in capitals") << "scan.final.JPEG" << qint64(10) << "";
  QTest::newRow("png") << "a.png" << qint64(10) << "";
  QTest::newRow("gif") << "a.gif" << qint64(10) << extension;
  QTest::newRow("no dot") << "photo" << qint64(10) << extension;
  // Nothing follows the last dot here, so the "jpg" before it does not help.
  QTest::newRow("a name that ends in a dot") << "photo.jpg." << qint64(10) << extension;
  // Both rules are broken, but only the extension's dialog is expected, which fixes the order of
  // the checks.
  QTest::newRow("a large gif: the extension first") << "a.gif" << qint64(5000000) << extension;
}

void TestUpdateInfo::photoChecks() {
  QFETCH(QString, name);
  QFETCH(qint64, size);
  QFETCH(QString, told);
  UpdateInfo s;
  // Nothing is written at this path. The name and size in the picker's answer decide, so the 2 MB
  // rows need no file of that size.
  s.picker.answer(
      QVariantList{QVariantMap{{"path", s.folder.filePath("p")}, {"name", name}, {"size", size}}});
  s.tapPhoto();
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  if (!told.isEmpty()) QCOMPARE(s.probe->told().last().tone, QStringLiteral("warning"));
  // The controller and the button's text have to agree: a refused photo is neither held nor named.
  QCOMPARE(s.form()->pickedImage.has_value(), told.isEmpty());
  QCOMPARE(s.photoButton(),
           told.isEmpty() ? "Image name: " + name + "\n Click again if you want to change" : kChoose);
}

void TestUpdateInfo::aRefusedOrCancelledPickKeepsTheEarlierPhoto() {
  UpdateInfo s;
  s.pickPhoto("first.png");
  s.tapPhoto();
  const QString chosen = s.photoButton();
  // The first of three picks that bring no photo: a wrong extension, then a cancelled dialog, then
  // an error from the picker.
  s.picker.answer(
      QVariantList{QVariantMap{{"path", s.folder.filePath("p")}, {"name", "b.gif"}, {"size", 4}}});
  s.tapPhoto();
  s.picker.cancel();
  s.tapPhoto();
  s.picker.refuse("read_failed", "The file could not be read");
  s.tapPhoto();
  QCOMPARE(s.photoButton(), chosen);
  QCOMPARE(s.form()->pickedImage->name, QStringLiteral("first.png"));
  // The one dialog belongs to the GIF; cancelling and the read error tell the user nothing.
  QCOMPARE(s.toldDialogs().size(), 1);
}

void TestUpdateInfo::aLongNameKeepsToANarrowWindow() {
  UpdateInfo s;
  s.app->window().resize(360, 560);
  // Right-to-left words followed by forty unbroken letters give a name that can neither fit in the
  // window nor wrap at a space near its end.
  const QString name = QStringLiteral("صورة شخصية للعمل في شركة زورف للأدوية ") + QString(40, 'x') + ".jpg";
  const QByteArray bytes = s.pickPhoto(name);
  s.tapPhoto();
  // Shortened in its middle on the button, whole in its tooltip and in the upload.
  const QString shown = s.photoButton();
  QVERIFY(shown.startsWith(QStringLiteral("Image name: صورة")));
  QVERIFY(shown.contains(QStringLiteral("x.jpg\n Click again")));
  // The button's text includes the words around the name, so being shorter than the bare name
  // means that a good part of it was cut.
  QVERIFY(shown.size() < name.size());
  QCOMPARE(shownToolTip(s.find("photoButton")), name);
  QTRY_VERIFY(s.find("photoButton")->width() <= 360);
  // The minimum matters as well as the width, since a button with a wide minimum would keep the
  // window from shrinking.
  QVERIFY(s.find("photoButton")->minimumSizeHint().width() < 340);
  QCOMPARE(s.form()->pickedImage->name, name);
}

void TestUpdateInfo::anInvalidFormDropsThePhoto() {
  UpdateInfo s;
  s.pickPhoto("me.png");
  s.tapPhoto();
  // Latin letters and a phone of four digits break two rules; the dates, zones and address stay
  // empty, so every field checked below has an error.
  s.type("usernameField", "Sara Ali");
  s.type("phoneField", "0780");
  s.press("updateInfoButton");
  QCOMPARE(s.backend.count(kUpload), 0);
  // One dialog stands for all the errors; the details appear under the fields.
  QCOMPARE(s.toldDialogs(), QStringList{kForgot});
  // The user has to choose the photo again.
  QCOMPARE(s.photoButton(), kChoose);
  QVERIFY(!s.form()->pickedImage);
  QCOMPARE(s.errorUnder("usernameField"), QStringLiteral("Please enter a valid Arabic name"));
  QCOMPARE(s.errorUnder("birthField"), QStringLiteral("This is required"));
  QCOMPARE(s.errorUnder("hiringField"), QStringLiteral("This is required"));
  QCOMPARE(s.errorUnder("phoneField"), QStringLiteral("The value can't be less than 11"));
  QCOMPARE(s.find<CustomDropMenuMulti>("zoneMenu")->errorText(), QStringLiteral("This is required"));
  // The two kinds of menu capitalise this message differently, so the texts are not
  // interchangeable.
  QCOMPARE(s.find<CustomDropMenu>("adressMenu")->errorText(), QStringLiteral("This Is Required"));
}

void TestUpdateInfo::noPhotoPostsNothing() {
  UpdateInfo s;
  s.fillValid();
  s.press("updateInfoButton");
  QCOMPARE(s.backend.count(kUpload), 0);
  QCOMPARE(s.toldDialogs(), QStringList{"Please choose the personal image|"});
  // Everything but the photo is valid, so the photo alone keeps the user on the page.
  QCOMPARE(s.pageRoutes(), QStringList{"/UpdateInfoView"});
}

void TestUpdateInfo::replies_data() {
  QTest::addColumn<bool>("offline");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("told");
  // A refusal read from a 200 reply is not a failure of the button and drops the photo; a failed
  // request is one and keeps the photo for another press.
  QTest::addColumn<bool>("failed");
  QTest::addColumn<bool>("photoKept");
  QTest::newRow("refused: the phone exists") << false << 200 << QByteArray(R"({"status":"failure"})")
                                             << "Phone number it's exists|" << false << false;
  // JSON without a status counts as a refusal, with the same dialog as an explicit failure.
  QTest::newRow("a reply without a status")
      << false << 200 << QByteArray("[]") << "Phone number it's exists|" << false << false;
  // The body claims success, but any status other than 200 in these rows makes the request fail
  // without a dialog.
  QTest::newRow("201 is no answer") << false << 201 << QByteArray(R"({"status":"success"})") << "" << true
                                    << true;
  QTest::newRow("an HTTP failure") << false << 500 << QByteArray(R"({"status":"success"})") << "" << true
                                   << true;
  // The status and body are fillers here, since the backend no longer listens when the form is
  // sent.
  QTest::newRow("offline") << true << 200 << QByteArray()
                           << "No Internet|Please connect to the internet and try again" << true << true;
}

void TestUpdateInfo::replies() {
  QFETCH(bool, offline);
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, told);
  QFETCH(bool, failed);
  QFETCH(bool, photoKept);
  UpdateInfo s;
  s.backend.script(kUpload, ScriptedReply::json(body, status));
  s.fillValid();
  s.pickPhoto("me.png");
  s.tapPhoto();
  // Stopped only now, so the page and the pick work as usual and the upload alone meets the lost
  // connection.
  if (offline) s.backend.stopListening();
  QCOMPARE(s.press("updateInfoButton") == platform::AsyncButton::State::Error, failed);
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  QCOMPARE(s.pageRoutes(), QStringList{"/UpdateInfoView"});
  QCOMPARE(s.form()->pickedImage.has_value(), photoKept);
  // The form keeps every other value.
  QCOMPARE(s.editor("phoneField")->text(), QStringLiteral("07801234567"));
  QCOMPARE(s.form()->zone.text(), kBasra + ", " + kIraq);
}

void TestUpdateInfo::datesOpenTheirDecades_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QDate>("display");
  // The field is empty, so the calendar has to choose a starting point: 1980 for a birth, 2000 for
  // a hiring.
  QTest::newRow("birth") << "birthField" << QDate(1980, 1, 1);
  QTest::newRow("hiring") << "hiringField" << QDate(2000, 1, 1);
}

void TestUpdateInfo::datesOpenTheirDecades() {
  QFETCH(QString, field);
  QFETCH(QDate, display);
  UpdateInfo s;
  QTest::mouseClick(s.editor(field), Qt::LeftButton);
  QTRY_VERIFY(!s.router().openDialogs().isEmpty());
  // The picker is searched for in the topmost dialog, the one the click has just opened.
  auto* picker = findByName<platform::CalendarPicker>(s.router().openDialogs().last(), "calendarPicker");
  QCOMPARE(picker->view(), platform::CalendarPicker::Decade);
  QCOMPARE(picker->displayDate(), display);
  QTest::mouseClick(findByName<QPushButton>(s.router().openDialogs().last(), "datePickerCancel"),
                    Qt::LeftButton);
  QTRY_VERIFY(s.router().openDialogs().isEmpty());
  // Cancelling must not write the date the calendar was showing.
  QCOMPARE(s.editor(field)->text(), QString());
}

void TestUpdateInfo::logoReadsInBothThemes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// The logo's "Velmora" stands out from the page, white on the dark one and dark on the white one.
void TestUpdateInfo::logoReadsInBothThemes() {
  QFETCH(bool, dark);
  UpdateInfo s(dark);
  // The colours are measured on a grabbed picture, so the page has to be fully shown first.
  s.waitForShownPage();
  auto* logo = s.find<QLabel>("updateInfoLogo");
  QTRY_VERIFY(logo && logo->isVisible());
  QVERIFY(s.app->window().grab().save(picturePath(dark ? "update-info-dark.png" : "update-info-light.png")));
  // The name is the right part of the picture, beside the accent square of the icon.
  const QRect picture = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                            logo->pixmap().deviceIndependentSize().toSize(), logo->rect());
  // The grab is of the whole window, so the logo's rectangle is mapped into the window's
  // coordinates.
  QWidget* window = logo->window();
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Skips the left third, where the icon is, and the bottom third. A picture of 300 by 90 gives an
  // area 200 wide and 60 high that starts 100 from its left edge.
  const QRect name(logo->mapTo(window, picture.topLeft()) + QPoint(picture.width() / 3, 0),
                   QSize(picture.width() * 2 / 3, picture.height() * 2 / 3));
  const QColor page = commonColor(shot, name);
  // The measured contrast is printed on failure, since a bare "false" would not tell how far off
  // the colours are.
  QVERIFY2(contrast(inkColor(shot, name, page), page) >= 4.5,
           qPrintable(QString::number(contrast(inkColor(shot, name, page), page))));
}

// Supplies main with a QApplication. The moc file is included after it because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestUpdateInfo)
#include "tst_update_info.moc"
