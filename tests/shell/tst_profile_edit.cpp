// The profile edit: the fields as the own profile passes them, the form post without a new photo
// and the upload with one (fields in the order the backend reads them), the preferences a success
// writes, a refusal told and shown on the button, the form's checks and the photo's.
#include "account_screen.h"
#include "scripted_file_picker.h"
#include "settle.h"

#include "control/auth/updateinfocon.h"
#include "control/users/editprofilecon.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"

#include "platform/preferences/preferences.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testing_support;

namespace {
// Runs the profile edit page against a scripted backend and a scripted file picker, and checks
// what goes out and what stays behind. A test builds the fixture, which opens the page with the
// profile's values, scripts the backend's reply or the picker's answer, and then works the widgets
// as a user would. It then compares the recorded request, the dialogs told, the page stack and the
// stored preferences. The reply or answer has to be set before the press or tap that uses it.
const char* kEdit = "/API2/users/profileedit.php";
const QString kName = QStringLiteral("سارة علي حسن");
const QString kBasra = QStringLiteral("البصرة");
const QString kIraq = QStringLiteral("العراق");
const QString kRefused = QStringLiteral("Attention !!|There is an error, please try again");
// The field names as they go over the wire, in order. The spelling "adress" is part of the
// request, so respelling it here or in the page breaks the comparison in the upload test.
const QStringList kFieldOrder{"dbName", "username", "birth", "hiring",    "zone",
                              "adress", "phone",    "email", "imagename", "id"};

QVariantMap profileArguments(const QVariant& image = QStringLiteral("user17.jpg")) {
  // The id is a double on purpose: 17.0 has to leave the page as "17". Zone is one string,
  // "البصرة, العراق", which the page splits at the comma into two choices. The address comes in as
  // "users_adress" but is sent as "adress".
  return {{"id", 17.0},
          {"name", kName},
          {"birth", "1990-05-01"},
          {"hiring", "2020-09-15"},
          {"zone", kBasra + ", " + kIraq},
          {"users_adress", kBasra},
          {"phone", "07801234567"},
          {"email", "sara@zorv.demo"},
          {"image", image}};
}

struct EditProfile : AccountScreen {
  // The stored username and zone differ from the arguments, so a test can tell a written
  // preference ("سارة علي حسن") from an untouched one ("old"). The picker is built after the base
  // because it needs the host's channels.
  explicit EditProfile(const QVariantMap& arguments = profileArguments())
      : AccountScreen("/profiledit", arguments, {{"id", "17"}, {"username", "old"}, {"zone", "old zone"}},
                      {"/home"}),
        picker(host().channels()) {}

  ScriptedFilePicker picker;
  // Holds the photo's file and is deleted with the fixture, so a picked path is good only while
  // the fixture lives.
  QTemporaryDir folder;

  EditProfileCon* form() const { return controller<EditProfileCon>(); }
  // Keeps the stack names that begin with a slash, so an entry named otherwise does not disturb
  // the comparison.
  QStringList pageRoutes() const { return router().stackNames().filter(QRegularExpression("^/")); }
  QString photoButton() const { return find<QPushButton>("photoButton")->text(); }
  // Answers the picker with a description alone; no file is written at the path. That lets a test
  // claim a size of 2097153 bytes without making such a file, but suits only picks that are not
  // uploaded.
  void describePick(const QString& name, qint64 size) {
    picker.answer(QVariantList{QVariantMap{{"path", folder.filePath("p")}, {"name", name}, {"size", size}}});
  }
  // Writes a real file, so an upload has bytes to read, and returns them for comparison. The file
  // on disk is photo.bin whatever the name, so the name shown and sent has to come from the
  // picker's answer. A failed open ends the run with qFatal, as QVERIFY cannot return from a
  // function that gives a value.
  QByteArray pickPhoto(const QString& name, const QByteArray& bytes = "PNG-PICTURE") {
    QFile file(folder.filePath(QStringLiteral("photo.bin")));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the photo");
    file.write(bytes);
    file.close();
    picker.pick(file.fileName(), name);
    return bytes;
  }
  void tapPhoto() {
    // Counted before the click, so the wait below also works for a second pick, when earlier calls
    // are already recorded.
    const qsizetype calls = picker.calls().size();
    QTest::mouseClick(find("photoButton"), Qt::LeftButton);
    QTRY_COMPARE(picker.calls().size(), calls + 1);
    QVERIFY(runPosted());
  }
  QStringList sentNames(const RecordedRequest& sent) const {
    QStringList names;
    for (const auto& field : sent.fields) names << field.first;
    return names;
  }
};
}  // namespace

// Qt Test runs a slot ending in _data first and then its namesake once for each row. The fixture
// is built anew in each run, so no preference or picked photo carries over from one to the next.
class TestProfileEdit : public QObject {
  Q_OBJECT
 private slots:
  void theFieldsStartFromTheProfile();
  void aMissingValueGivesAnEmptyField();
  void withoutANewPhotoAFormPost_data();
  void withoutANewPhotoAFormPost();
  void withANewPhotoAnUpload();
  void removingEveryZoneSendsAndStoresNone();
  void refusals_data();
  void refusals();
  void anInvalidFormPostsNothing();
  void photoChecks_data();
  void photoChecks();
  void aRefusedPickKeepsTheEarlierPhoto();
  void theAppBarGoesHomeAndDropsTheChanges();
};

void TestProfileEdit::theFieldsStartFromTheProfile() {
  EditProfile s;
  QCOMPARE(s.editor("usernameField")->text(), kName);
  QCOMPARE(s.editor("birthField")->text(), QStringLiteral("1990-05-01"));
  QCOMPARE(s.editor("hiringField")->text(), QStringLiteral("2020-09-15"));
  QCOMPARE(s.editor("phoneField")->text(), QStringLiteral("07801234567"));
  QCOMPARE(s.editor("emailField")->text(), QStringLiteral("sara@zorv.demo"));
  // The address is checked twice: here in the controller's text, which the form works with, and
  // below in the menu's own selection.
  QCOMPARE(s.form()->adress.text(), kBasra);
  QCOMPARE(s.find<CustomDropMenuMulti>("zoneMenu")->selectedItems(), (QVariantList{kBasra, kIraq}));
  QCOMPARE(s.find<CustomDropMenu>("adressMenu")->selectedItem(), QVariant(kBasra));
  QCOMPARE(s.photoButton(), QStringLiteral("Change image profile"));
}

void TestProfileEdit::aMissingValueGivesAnEmptyField() {
  QVariantMap arguments = profileArguments();
  arguments.remove("birth");
  // The key is present but its value is null, unlike birth, whose key is gone. Both have to end as
  // an empty field.
  arguments.insert("phone", QVariant::fromValue(nullptr));
  EditProfile s(arguments);
  QCOMPARE(s.editor("birthField")->text(), QString());
  QCOMPARE(s.editor("phoneField")->text(), QString());
}

void TestProfileEdit::withoutANewPhotoAFormPost_data() {
  QTest::addColumn<QVariant>("image");
  QTest::addColumn<QString>("imagename");
  QTest::newRow("the current photo") << QVariant("user17.jpg") << "user17.jpg";
  // The text "null" is an ordinary value here and has to be sent back unchanged as imagename.
  QTest::newRow("no photo") << QVariant("null") << "null";
}

void TestProfileEdit::withoutANewPhotoAFormPost() {
  QFETCH(QVariant, image);
  QFETCH(QString, imagename);
  EditProfile s(profileArguments(image));
  s.backend.script(kEdit, ScriptedReply::json(R"({"status":"success"})"));
  // Cleared first, so the field ends up with the typed name alone. That name differs from the
  // argument, which shows that the request and the preference take the edited text.
  s.editor("usernameField")->clear();
  s.type("usernameField", QStringLiteral("سارة علي حسين"));
  s.press("updateProfileButton");
  // Waits for the reply to be handled and the page to change; the request and preferences are read
  // after that.
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
  const RecordedRequest sent = s.backend.requestsTo(kEdit).value(0);
  QVERIFY(sent.contentType.startsWith("application/x-www-form-urlencoded"));
  // Compared as an ordered list of pairs, so a missing, extra or moved field fails as well as a
  // wrong value.
  QCOMPARE(sent.fields, (QList<QPair<QString, QString>>{{"dbName", "users"},
                                                        {"username", QStringLiteral("سارة علي حسين")},
                                                        {"birth", "1990-05-01"},
                                                        {"hiring", "2020-09-15"},
                                                        {"zone", kBasra + ", " + kIraq},
                                                        {"adress", kBasra},
                                                        {"phone", "07801234567"},
                                                        {"email", "sara@zorv.demo"},
                                                        {"imagename", imagename},
                                                        {"id", "17"}}));
  QCOMPARE(s.toldDialogs(), QStringList{"Success|The information has been updated"});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));
  QCOMPARE(s.preferences().get("username"), QVariant(QStringLiteral("سارة علي حسين")));
  QCOMPARE(s.preferences().get("zone"), QVariant(kBasra + ", " + kIraq));
  QCOMPARE(s.preferences().get("id"), QVariant("17"));
}

void TestProfileEdit::withANewPhotoAnUpload() {
  EditProfile s;
  s.backend.script(kEdit, ScriptedReply::json(R"({"status":"success"})"));
  const QByteArray bytes = s.pickPhoto("new me.JPG");
  s.tapPhoto();
  // The picker is asked for any type of file, so the extension has to be checked by the page after
  // the pick.
  QCOMPARE(s.picker.calls().value(0).value("type"), QVariant("any"));
  QCOMPARE(s.photoButton(), QStringLiteral("Image name: new me.JPG\n Click again if you want to change"));
  s.press("updateProfileButton");
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
  const RecordedRequest sent = s.backend.requestsTo(kEdit).value(0);
  QStringList parts;
  for (const RecordedPart& part : sent.parts) parts << part.name;
  // The file comes last, after the ten text fields.
  QCOMPARE(parts, kFieldOrder + QStringList{"image"});
  QCOMPARE(sent.field("dbName"), QStringLiteral("users"));
  QCOMPARE(sent.field("adress"), kBasra);
  // The field still names the current photo; the new name travels as the file name of the image
  // part.
  QCOMPARE(sent.field("imagename"), QStringLiteral("user17.jpg"));
  QCOMPARE(sent.field("id"), QStringLiteral("17"));
  QCOMPARE(sent.part("image")->bytes, bytes);
  QCOMPARE(sent.part("image")->fileName, QStringLiteral("new me.JPG"));
  QCOMPARE(s.toldDialogs(), QStringList{"Success|The information has been updated"});
  // The name was not edited, but the store held "old", so this still proves a write.
  QCOMPARE(s.preferences().get("username"), QVariant(kName));
}

void TestProfileEdit::removingEveryZoneSendsAndStoresNone() {
  EditProfile s;
  s.backend.script(kEdit, ScriptedReply::json(R"({"status":"success"})"));
  auto* menu = s.find<CustomDropMenuMulti>("zoneMenu");
  menu->openMenu();
  // The country and Basra are ticked; untick both.
  const QStringList choices = UpdateInfoCon::zoneChoices();
  // Rows are tapped by their place in zoneChoices(), so the menu has to list its rows in that
  // order.
  menu->tapRow(int(choices.indexOf(kIraq)));
  menu->tapRow(int(choices.indexOf(kBasra)));
  QTest::mouseClick(findByName<QPushButton>(menu->menu(), "dropdownOk"), Qt::LeftButton);
  QCOMPARE(s.form()->zone.text(), QString());
  s.press("updateProfileButton");
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
  QCOMPARE(s.backend.requestsTo(kEdit).value(0).field("zone"), QString(""));
  // An empty text has to replace "old zone"; leaving the old value in place would fail here.
  QCOMPARE(s.preferences().get("zone"), QVariant(QString()));
}

void TestProfileEdit::refusals_data() {
  QTest::addColumn<bool>("withPhoto");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("offline");
  QTest::addColumn<QStringList>("told");
  QTest::newRow("form: refused") << false << 200 << QByteArray(R"({"status":"fail"})") << false
                                 << QStringList{kRefused};
  // The body claims success, but the HTTP status decides: a 500 is a refusal.
  QTest::newRow("form: HTTP 500") << false << 500 << QByteArray(R"({"status":"success"})") << false
                                  << QStringList{kRefused};
  QTest::newRow("form: offline") << false << 200 << QByteArray() << true << QStringList{kRefused};
  QTest::newRow("upload: refused") << true << 200 << QByteArray(R"({"status":"fail"})") << false
                                   << QStringList{kRefused};
  // For an upload, even a 201 with a success body is refused.
  QTest::newRow("upload: 201 is no answer")
      << true << 201 << QByteArray(R"({"status":"success"})") << false << QStringList{kRefused};
  // Being offline is told differently by the two ways of sending: the upload names the missing
  // connection, while the form post gives the general refusal.
  QTest::newRow("upload: offline") << true << 200 << QByteArray() << true
                                   << QStringList{"No Internet|Please connect to the internet and try again"};
}

void TestProfileEdit::refusals() {
  QFETCH(bool, withPhoto);
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(bool, offline);
  QFETCH(QStringList, told);
  EditProfile s;
  s.backend.script(kEdit, ScriptedReply::json(body, status));
  if (withPhoto) {
    s.pickPhoto("me.png");
    s.tapPhoto();
  }
  // Stopped only now, after the page is open and the photo picked, so it is the sending that
  // fails.
  if (offline) s.backend.stopListening();
  QCOMPARE(s.press("updateProfileButton"), platform::AsyncButton::State::Error);
  QCOMPARE(s.toldDialogs(), told);
  QCOMPARE(s.pageRoutes(), QStringList{"/profiledit"});
  QCOMPARE(s.editor("usernameField")->text(), kName);
  // A refusal leaves the page open with its text and any picked photo, so the user can press again
  // without starting over.
  QCOMPARE(s.form()->pickedImage.has_value(), withPhoto);
  QCOMPARE(s.preferences().get("username"), QVariant("old"));
  QCOMPARE(s.preferences().get("zone"), QVariant("old zone"));
}

void TestProfileEdit::anInvalidFormPostsNothing() {
  QVariantMap arguments = profileArguments();
  // One character short of the minimum of 10, so it tests the edge of the length check.
  arguments.insert("email", "a@zorv.io");  // nine characters
  arguments.insert("name", "Sara Ali");
  arguments.remove("hiring");
  arguments.insert("phone", "0780");
  arguments.remove("users_adress");
  EditProfile s(arguments);
  s.press("updateProfileButton");
  QCOMPARE(s.backend.count(kEdit), 0);
  // The text after the bar is empty because this dialog has a title and no message.
  QCOMPARE(s.toldDialogs(), QStringList{"You have forgotten some requirements.|"});
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("warning"));
  QCOMPARE(s.errorUnder("usernameField"), QStringLiteral("Please enter a valid Arabic name"));
  // Birth keeps its valid value from the profile: errors appear under the fields at fault, not
  // under the whole form.
  QCOMPARE(s.errorUnder("birthField"), QString());
  QCOMPARE(s.errorUnder("hiringField"), QStringLiteral("This is required"));
  QCOMPARE(s.errorUnder("phoneField"), QStringLiteral("The value can't be less than 11"));
  QCOMPARE(s.errorUnder("emailField"), QStringLiteral("The value can't be less than 10"));
  // The menu's message is capitalised differently from the text fields' "This is required"; the
  // two are separate texts.
  QCOMPARE(s.find<CustomDropMenu>("adressMenu")->errorText(), QStringLiteral("This Is Required"));
  // An empty zone choice is accepted.
  QCOMPARE(s.find<CustomDropMenuMulti>("zoneMenu")->errorText(), QString());
}

void TestProfileEdit::photoChecks_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QString>("told");  // empty: taken
  const QString extension =
      QStringLiteral("Invalid Image Extension|The image should have a .jpg or .png extension.");
  const QString tooLarge =
      QStringLiteral("Image Size Exceeded|The size of the image should be less than 2 MB.");
  QTest::newRow("capitals JPG") << "me.JPG" << qint64(10) << "";
  QTest::newRow("gif") << "me.gif" << qint64(10) << extension;
  // The limit is 2 × 1024 × 1024 = 2097152 bytes and is itself accepted; one byte more is refused.
  // This row also shows that .jpeg is taken.
  QTest::newRow("2 MB exactly") << "a.jpeg" << qint64(2097152) << "";
  QTest::newRow("a byte more") << "a.jpg" << qint64(2097153) << tooLarge;
}

void TestProfileEdit::photoChecks() {
  QFETCH(QString, name);
  QFETCH(qint64, size);
  QFETCH(QString, told);
  EditProfile s;
  s.describePick(name, size);
  s.tapPhoto();
  // An empty text becomes an empty list, since a list holding one empty text would expect a
  // dialog.
  QCOMPARE(s.toldDialogs(), told.isEmpty() ? QStringList() : QStringList{told});
  QCOMPARE(s.form()->pickedImage.has_value(), told.isEmpty());
}

void TestProfileEdit::aRefusedPickKeepsTheEarlierPhoto() {
  EditProfile s;
  s.pickPhoto("first.png");
  s.tapPhoto();
  // The .gif extension is refused, and neither the button's text nor the picked photo may change
  // because of it.
  s.describePick("b.gif", 4);
  s.tapPhoto();
  QCOMPARE(s.photoButton(), QStringLiteral("Image name: first.png\n Click again if you want to change"));
  QCOMPARE(s.form()->pickedImage->name, QStringLiteral("first.png"));
}

void TestProfileEdit::theAppBarGoesHomeAndDropsTheChanges() {
  EditProfile s;
  // Makes an unsaved change, so leaving has something to drop: no request goes out and the stored
  // name stays "old".
  s.type("phoneField", "9");
  QTest::mouseClick(s.find<QWidget>("appBarLeading"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
  QCOMPARE(s.backend.count(kEdit), 0);
  QCOMPARE(s.preferences().get("username"), QVariant("old"));
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestProfileEdit)
#include "tst_profile_edit.moc"
