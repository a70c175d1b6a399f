// The own profile on the home page's Profile tab: its request, what it shows, the edit button's
// arguments, the full-screen photo, and the deletion of the own account with its question, every
// answer and what a deletion clears on this device.
#include "settle.h"
#include "users_screen.h"

#include "control/myservice/my_service.h"
#include "control/users/profilecon.h"
#include "model/function/snackexception.h"
#include "model/theme/app_colors.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"
#include "platform/state/route_table.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/network_image.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace testing_support;

namespace {
// Path of the request that loads the profile row; its count tells whether the page loaded again.
const char* kProfile = "/API2/users/profile.php";
const char* kDeactivate = "/API2/dashbord/deactive.php";
const QString kQuestion =
    QStringLiteral("This action will permanently delete your account. Are you sure you want to proceed?");
// Title and text joined by "|", the form in which toldDialogs() returns a notice.
const QString kNotDeleted = QStringLiteral(
    "Not Delete|Deleting your account is currently unavailable. Please contact the leader if you wish to "
    "proceed.");

// The local boxes that the deletion test fills beforehand and expects to find empty afterwards.
const QStringList kUserBoxes{"MyBox", "item", "notifications", "userBox", "DrNameBox"};

// The home page with its Profile tab open and loaded. Tests start from a finished first load, so a
// count of 1 for kProfile stands for that load alone.
struct Profile : UsersScreen {
  // The default row has the id 17, the same as the session's. A test passes another row to change
  // single columns, or another id to make the row someone else's.
  explicit Profile(const QJsonObject& row = userRow(17, "سارة علي حسن"))
      : UsersScreen({{"username", "سارة"}, {"zone", "البصرة"}}, {"/profiledit"}) {
    // The reply has to be scripted before the tab is clicked, because the click starts the load.
    // It survives clear(), since the tests then see this row on the tab.
    backend.script(kProfile, rowsReply({row}));
    backend.clear();
    QTest::mouseClick(page()->findChild<QWidget*>("tabProfile"), Qt::LeftButton);
    // The order of the conditions matters: the controller may not exist yet, so it is checked
    // before isLoading is read. The details widget is awaited last, as the data can be there
    // before the tab has been rebuilt from it.
    QTRY_VERIFY(profile() && !profile()->isLoading && page()->findChild<QWidget*>("userDetails"));
  }
  ProfileCon* profile() const { return controller<ProfileCon>(); }
  // Null while the tab is not built, so tests that leave the tab and come back check it before
  // searching inside it.
  QWidget* tab() const { return page()->findChild<QWidget*>("profileTab"); }
  // Collects the texts of all labels with this name. Comparing with a list of one therefore also
  // proves that the label appears once.
  QStringList tabLabels(const QString& name) const {
    QStringList texts;
    for (QLabel* label : tab()->findChildren<QLabel*>(name)) texts << label->text();
    return texts;
  }
  // Returns with the question open, so the caller can press an answer straight away.
  void askDeletion() const {
    QTest::mouseClick(tab()->findChild<QToolButton*>("profileDelete"), Qt::LeftButton);
    QTRY_VERIFY(dialog());
  }
};
}  // namespace

class TestProfile : public QObject {
  Q_OBJECT
 private slots:
  void theTabLoadsAndShowsTheProfile();
  void theProfileLoadsOnceWhileHomeLives();
  void theRoutesOfTheUsersPages_data();
  void theRoutesOfTheUsersPages();
  void theProfileAsItsOwnPage();
  void aFailedLoadKeepsWhatWasShown();
  void editPassesTheValues_data();
  void editPassesTheValues();
  void thePhotoOpensFullScreenWithoutANewRequest();
  // The names come from a shared helper, which adds the "name" column that the test fetches.
  void photoNamesStayInTheUploadFolder_data() { addClimbingNames(); }
  void photoNamesStayInTheUploadFolder();
  void theDeletionQuestion();
  void noLeavesEverythingAndClosesSnackbars();
  void aDeletionEndsTheSessionOnThisDevice();
  void refusedDeletions_data();
  void refusedDeletions();
  void anOfflineDeletionSaysOnlyNoInternet();
  void onlyTheOwnAccountIsDeleted();
};

void TestProfile::theTabLoadsAndShowsTheProfile() {
  Profile s;
  const RecordedRequest sent = s.backend.requestsTo(kProfile).value(0);
  // Names, values and their order are compared together, so the request may carry these two fields
  // and nothing else.
  QCOMPARE(sent.fields, (QList<QPair<QString, QString>>{{"dbName", "users"}, {"id", "17"}}));
  QCOMPARE(s.tabLabels("userName"), QStringList{"سارة علي حسن"});
  QCOMPARE(s.tabLabels("userPosition"), QStringList{"Medical Rep."});
  QCOMPARE(s.tabLabels("userEmail"), QStringList{"user17@zorv.demo"});
  // Captions and values are read as one flat list in the order of the child labels. A row that is
  // added, dropped or moved changes the list and fails the comparison.
  QStringList details;
  for (QLabel* label : s.tab()->findChild<QWidget*>("userDetails")->findChildren<QLabel*>())
    details << label->text();
  QCOMPARE(details, (QStringList{"Zone", "البصرة", "Adress", "البصرة - العشار", "Date of Birth", "1990-05-01",
                                 "Date of Hiring", "2020-09-15", "Phone No.", "07801234567",
                                 "Date of creation", "2020-09-15 09:00:00"}));
  QCOMPARE(s.tab()->findChild<QToolButton*>("profileEdit")->toolTip(), QStringLiteral("Edit"));
  QCOMPARE(s.tab()->findChild<QToolButton*>("profileDelete")->toolTip(), QStringLiteral("Delete Account"));
}

void TestProfile::theProfileLoadsOnceWhileHomeLives() {
  Profile s;
  // Away to the Home tab and back: the tab must show its details again from the rows the
  // controller still holds, with the count staying at the one first load.
  QTest::mouseClick(s.page()->findChild<QWidget*>("tabHome"), Qt::LeftButton);
  QTest::mouseClick(s.page()->findChild<QWidget*>("tabProfile"), Qt::LeftButton);
  QTRY_VERIFY(s.tab() && s.tab()->findChild<QWidget*>("userDetails"));
  QCOMPARE(s.backend.count(kProfile), 1);
  // A new home page is a new profile.
  s.openAlone("/home");
  // Opening home alone drops the old page, and its controller has to go with it. The new page has
  // not opened its Profile tab, so no new controller takes its place.
  QTRY_VERIFY(!s.profile());
}

// The way each page comes in and how long that takes. Only /profile and /info have a transition of
// their own, and only /info lasts 500 ms.
void TestProfile::theRoutesOfTheUsersPages_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<int>("transition");
  QTest::addColumn<int>("durationMs");
  QTest::newRow("/profile") << "/profile" << int(platform::Transition::HorizontalSlide) << 300;
  QTest::newRow("/info") << "/info" << int(platform::Transition::Fade) << 500;
  QTest::newRow("/family") << "/family" << int(platform::Transition::Default) << 300;
  QTest::newRow("/profiledit") << "/profiledit" << int(platform::Transition::Default) << 300;
  QTest::newRow("/blankforimage") << "/blankforimage" << int(platform::Transition::Default) << 300;
  QTest::newRow("/BlankForImageProfile")
      << "/BlankForImageProfile" << int(platform::Transition::Default) << 300;
  QTest::newRow("/DashbordView") << "/DashbordView" << int(platform::Transition::Default) << 300;
  QTest::newRow("/MiniDashbordView") << "/MiniDashbordView" << int(platform::Transition::Default) << 300;
}

void TestProfile::theRoutesOfTheUsersPages() {
  QFETCH(QString, route);
  QFETCH(int, transition);
  QFETCH(int, durationMs);
  UsersScreen s;
  const platform::RouteDefinition* found = s.host().routes().resolve(route);
  QVERIFY(found);
  // The path is compared too, since a definition found for a different path, such as /profile for
  // /profiledit, would pass the null check.
  QCOMPARE(found->path, route);
  QCOMPARE(int(found->transition), transition);
  QCOMPARE(found->durationMs, durationMs);
}

// The same profile opened as a route without the home page around it, so widgets are searched on
// the page and not in the tab.
void TestProfile::theProfileAsItsOwnPage() {
  UsersScreen s;
  s.backend.script(kProfile, rowsReply({userRow(17, "سارة علي حسن")}));
  s.openAlone("/profile");
  QTRY_VERIFY(s.find<QLabel>("userName"));
  QCOMPARE(s.find<QLabel>("userName")->text(), QStringLiteral("سارة علي حسن"));
  QCOMPARE(s.pageRoutes(), QStringList{"/profile"});
}

void TestProfile::aFailedLoadKeepsWhatWasShown() {
  Profile s;
  // Replaces the good reply only now, after the first load has filled the tab, so there is
  // something that the failed load could wipe out.
  s.backend.script(kProfile, ScriptedReply::json(R"({"status":"fail"})", 404));
  s.settle();
  // A QPointer turns null if the controller is destroyed.
  const QPointer<ProfileCon> profile = s.profile();
  // Attached before the reload starts, so that its first signal is counted.
  QSignalSpy done(profile, &platform::Controller::updated);
  platform::spawn("reloading", profile->getData());
  // isLoading is also false before the reload begins and would end the wait too early. Two updates
  // are therefore required as well, so that the reload has really run.
  QTRY_VERIFY(!profile->isLoading && done.size() >= 2);
  QCOMPARE(profile->profileRows.size(), 1);
  QTRY_COMPARE(s.tabLabels("userName"), QStringList{"سارة علي حسن"});
  // The failure is silent: no notice is shown for a load that was refused.
  QCOMPARE(s.toldDialogs(), QStringList());
}

void TestProfile::editPassesTheValues_data() {
  QTest::addColumn<QStringList>("without");
  QTest::addColumn<QString>("image");
  QTest::newRow("with a photo") << QStringList{} << "user17.jpg";
  // Columns named in "without" are left out of the row. A missing photo name is then passed on as
  // the text "null", not as an empty value.
  QTest::newRow("without a photo name") << QStringList{"users_image"} << "null";
}

void TestProfile::editPassesTheValues() {
  QFETCH(QStringList, without);
  QFETCH(QString, image);
  // The phone is present but null, unlike the photo name of the second row, which is missing
  // altogether. The two cases are passed on differently.
  Profile s(userRow(17, "سارة علي حسن", {{"users_phone", QJsonValue::Null}}, without));
  QTest::mouseClick(s.tab()->findChild<QToolButton*>("profileEdit"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/profiledit"});
  const QVariantMap arguments = s.opened.last().second.toMap();
  // A QVariantMap keeps its keys sorted, so the expected list is alphabetical and not in the order
  // in which the page adds them.
  QCOMPARE(arguments.keys(),
           (QStringList{"birth", "email", "hiring", "id", "image", "name", "phone", "users_adress", "zone"}));
  // The id is expected as a double, the type JSON numbers have in Qt.
  QCOMPARE(arguments.value("id"), QVariant(17.0));
  QCOMPARE(arguments.value("name"), QVariant("سارة علي حسن"));
  QCOMPARE(arguments.value("birth"), QVariant("1990-05-01"));
  QCOMPARE(arguments.value("hiring"), QVariant("2020-09-15"));
  QCOMPARE(arguments.value("zone"), QVariant("البصرة"));
  QCOMPARE(arguments.value("users_adress"), QVariant("البصرة - العشار"));
  QVERIFY(arguments.value("phone").isNull());  // as the reply holds it
  QCOMPARE(arguments.value("email"), QVariant("user17@zorv.demo"));
  QCOMPARE(arguments.value("image"), QVariant(image));
}

void TestProfile::photoNamesStayInTheUploadFolder() {
  QFETCH(QString, name);
  Profile s(userRow(17, "سارة علي حسن", {{"users_image", name}}));
  const QUrl shown = s.tab()->findChild<platform::NetworkImage*>("userPhoto")->url();
  // Whatever the name in the row holds, the address must remain that of one file directly in the
  // image folder. The fully encoded form is printed on failure, so that escaped characters can be
  // told apart.
  QVERIFY2(isOneFileOf(shown, "/API2/upload/image/"), qPrintable(shown.toString(QUrl::FullyEncoded)));
  QTest::mouseClick(s.tab()->findChild<QWidget*>("userPhoto"), Qt::LeftButton);
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  // The full-screen page must use the very address checked above and not build another one from
  // the raw name.
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(), shown);
}

void TestProfile::thePhotoOpensFullScreenWithoutANewRequest() {
  Profile s;
  QTest::mouseClick(s.tab()->findChild<QWidget*>("userPhoto"), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/BlankForImageProfile"));
  QTRY_VERIFY(s.find<platform::NetworkImage>("photoFull"));
  QCOMPARE(s.find<platform::NetworkImage>("photoFull")->url(),
           s.backend.baseUrl().resolved(QUrl("/API2/upload/image/user17.jpg")));
  QTest::mouseClick(s.find<QToolButton>("photoBack"), Qt::LeftButton);
  QTRY_COMPARE(s.pageRoutes(), QStringList{"/home"});
  QTRY_VERIFY(s.tab() && s.tab()->findChild<QWidget*>("userDetails"));
  // Still the first load: neither opening the photo nor coming back to the tab asks for the
  // profile again.
  QCOMPARE(s.backend.count(kProfile), 1);
}

void TestProfile::theDeletionQuestion() {
  Profile s;
  s.askDeletion();
  const platform::Notice* question = s.lastQuestion();
  QCOMPARE(question->title, kQuestion);
  QCOMPARE(question->tone, QStringLiteral("info"));
  QCOMPARE(question->answers, (QStringList{"Yes", "No"}));
  // "Yes" is the red button on the left.
  auto* yes = s.dialog()->findChild<QPushButton*>("dialogLeftButton");
  QCOMPARE(yes->text(), QStringLiteral("Yes"));
  QCOMPARE(s.dialog()->findChild<QPushButton*>("dialogRightButton")->text(), QStringLiteral("No"));
  // The red is given under cancelColor, although the button it belongs to is the one that
  // confirms.
  QCOMPARE(question->look.value("cancelColor").value<QColor>(), AppColors::destructiveRed());
}

void TestProfile::noLeavesEverythingAndClosesSnackbars() {
  Profile s;
  // Raised before the question, so that there is a snackbar for "No" to close; the next line makes
  // sure that it is really showing.
  snackException(s.host(), "something");
  QTRY_VERIFY(s.probe->snackbar());
  s.askDeletion();
  QVERIFY(s.probe->pressDialogButton("dialogRightButton"));
  QTRY_VERIFY(!s.probe->snackbar());
  // Everything pending is given time to finish before the count, otherwise a late deletion request
  // would go unnoticed.
  s.settle();
  QCOMPARE(s.backend.count(kDeactivate), 0);
  QCOMPARE(s.pageRoutes(), QStringList{"/home"});
  QVERIFY(s.preferences().containsKey("logedIn"));
}

void TestProfile::aDeletionEndsTheSessionOnThisDevice() {
  Profile s;
  platform::BoxStore* boxes = s.host().registry().find<MyService>()->boxStore();
  // Something is put into each box first, so finding them empty at the end proves that they were
  // cleared and not merely unused.
  for (const QString& name : kUserBoxes) boxes->openBox(name)->put("k", QString("v"));
  s.backend.script(kDeactivate, ScriptedReply::json(R"({"status":"success"})"));
  s.askDeletion();
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  // The stack is compared in full and in order: sign-in at the bottom with the notice above it,
  // and no home page left underneath.
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/SignIn", "dialog:Success"}));
  const RecordedRequest sent = s.backend.requestsTo(kDeactivate).value(0);
  QCOMPARE(sent.fields, (QList<QPair<QString, QString>>{{"dbName", "users"}, {"id", "17"}}));
  QCOMPARE(s.toldDialogs().last(), QStringLiteral("Success|Your account has been successfully deleted."));
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("success"));
  // No key at all may remain, which covers the session's id and "logedIn" along with everything
  // else.
  QCOMPARE(s.preferences().keys(), QStringList());
  // What sign-out clears: nothing of this user is left for the next one.
  for (const QString& name : kUserBoxes) QVERIFY2(boxes->openBox(name)->isEmpty(), qPrintable(name));
}

void TestProfile::refusedDeletions_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})");
  // The body claims success, but a failed HTTP status outweighs it: the account counts as not
  // deleted and the session stays.
  QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"status":"success"})");
}

void TestProfile::refusedDeletions() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  Profile s;
  s.backend.script(kDeactivate, ScriptedReply::json(body, status));
  s.askDeletion();
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  QTRY_COMPARE(s.toldDialogs().last(), kNotDeleted);
  QCOMPARE(s.probe->told().last().tone, QStringLiteral("error"));
  QCOMPARE(s.pageRoutes(), QStringList{"/home"});
  // The session has to survive a refusal whole, so its id is checked and not just the login mark.
  QCOMPARE(s.preferences().get("id"), QVariant("17"));
  QVERIFY(s.preferences().containsKey("logedIn"));
}

void TestProfile::anOfflineDeletionSaysOnlyNoInternet() {
  Profile s;
  s.askDeletion();
  // Stopped only after the question is open: the profile has to load first, and only the deletion
  // itself should find no connection.
  s.backend.stopListening();
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  QTRY_VERIFY(s.toldDialogs().size() >= 2);
  // After the notice has appeared, a further one is given time to follow. If "Not Delete" came
  // after "No Internet", it would be the last entry and fail the comparison.
  s.settle();
  QCOMPARE(s.toldDialogs().last(),
           QStringLiteral("No Internet|Please connect to the internet and try again"));
  QVERIFY(s.preferences().containsKey("logedIn"));
}

void TestProfile::onlyTheOwnAccountIsDeleted() {
  // A row of another account (the session is 17's) deletes nothing.
  Profile s(userRow(18, "سارة علي حسن"));
  // The question is still asked for a foreign row; the ids are compared only after "Yes", 18 in
  // the row against 17 in the session.
  s.askDeletion();
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  QTRY_COMPARE(s.toldDialogs().last(), kNotDeleted);
  // Counted after the refusal is on screen, when the decision has been made. The notice is the
  // same as for a refusal by the server, so only this count shows that nothing was sent.
  QCOMPARE(s.backend.count(kDeactivate), 0);
  QVERIFY(s.preferences().containsKey("logedIn"));
}

QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
