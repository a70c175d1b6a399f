// The firm's users through the demo backend, as each role meets them: the directory and a card,
// the own profile with its edit and the deletion of the own account, and users management on the
// firm and on a zone.
#include "demo_session.h"
#include "test_await.h"

#include "control/dashbord/dashbordcon.h"
#include "control/dashbord/minidashbordcon.h"
#include "control/users/editprofilecon.h"
#include "control/users/profilecon.h"
#include "control/users/usersview.h"
#include "model/design/customtextformfield.h"

#include "platform/feedback/feedback.h"
#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/widgets/async_button.h"

#include <QLabel>
#include <QTest>

using namespace testing_support;

namespace {
// Gives the position in the list, or -1 when nobody has this address. The zone test relies on the
// -1 to show that a user is absent.
int indexOf(const QList<DashbordModel>& users, const QString& email) {
  for (int i = 0; i < users.size(); ++i)
    if (users[i].usersEmail == email) return i;
  return -1;
}
}  // namespace

// Each slot runs in a session of its own, so changing, deleting or promoting a user in one does
// not reach the next.
class TestDemoUsers : public QObject {
  Q_OBJECT
 private slots:
  void theDirectoryAndACard();
  void theOwnProfileAndItsEdit();
  void deletingTheOwnAccount();
  void aManagerActivatesAndPromotes();
  void aLeaderSeesTheZones();
};

void TestDemoUsers::theDirectoryAndACard() {
  DemoSession s("rep@zorv.demo");
  s.router().offAllNamed("/family");
  QTRY_VERIFY(s.controller<UsersView>() &&
              s.controller<UsersView>()->statusRequest == StatusRequest::success);
  // A copy, so it can still be compared once the card has been opened.
  const QList<QJsonObject> users = s.controller<UsersView>()->allUsers;
  QCOMPARE(users.size(), s.backend.data().users.size());
  // Opens the fourth card. The comparison below takes the fourth user of the list, so it also
  // checks that the cards follow the order of the list.
  QTest::mouseClick(s.router().currentPage()->findChildren<QWidget*>("familyCard").value(3), Qt::LeftButton);
  QTRY_COMPARE(s.router().currentRoute(), QStringLiteral("/info"));
  QTRY_VERIFY(s.router().currentPage()->findChild<QLabel*>("userName"));
  QCOMPARE(s.router().currentPage()->findChild<QLabel*>("userName")->text(),
           users.value(3).value("users_name").toString());
}

void TestDemoUsers::theOwnProfileAndItsEdit() {
  DemoSession s("rep@zorv.demo");
  const demo::DemoUser* rep = s.user("rep@zorv.demo");
  QTest::mouseClick(s.router().currentPage()->findChild<QWidget*>("tabProfile"), Qt::LeftButton);
  QTRY_VERIFY(s.controller<ProfileCon>() && !s.controller<ProfileCon>()->profileRows.isEmpty());
  QTRY_VERIFY(s.router().currentPage()->findChild<QLabel*>("userName"));
  QCOMPARE(s.router().currentPage()->findChild<QLabel*>("userName")->text(), rep->name);
  QTest::mouseClick(s.router().currentPage()->findChild<QWidget*>("profileEdit"), Qt::LeftButton);
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/profiledit"});
  EditProfileCon* edit = s.controller<EditProfileCon>();
  // The form must open with the stored number. This also shows that the number saved below is a
  // real change.
  QCOMPARE(edit->phone.text(), rep->phone);
  edit->phone.setText("07709998877");
  await(edit->updateProfile());
  // After saving, the edit page is gone and the dialog lies directly on the home page.
  QCOMPARE(s.router().stackNames(), (QStringList{"/home", "dialog:Success"}));
  // Looked up again in the backend, so this is the stored value and not what the form holds.
  QCOMPARE(s.user("rep@zorv.demo")->phone, QStringLiteral("07709998877"));
  // Only the phone was edited, so the name kept in the preferences has to be the same as before.
  QCOMPARE(s.app->preferences().getString("username"), std::optional<QString>(rep->name));
}

void TestDemoUsers::deletingTheOwnAccount() {
  DemoSession s("rep.baghdad@zorv.demo");
  QTest::mouseClick(s.router().currentPage()->findChild<QWidget*>("tabProfile"), Qt::LeftButton);
  QTRY_VERIFY(s.controller<ProfileCon>() && !s.controller<ProfileCon>()->profileRows.isEmpty());
  const QString id = QString::number(s.user("rep.baghdad@zorv.demo")->id);
  await(s.controller<ProfileCon>()->deleteAccount(id));
  // The stack shows that the session ended with the account: only the sign-in page is left, under
  // the dialog.
  QCOMPARE(s.router().stackNames(), (QStringList{"/SignIn", "dialog:Success"}));
  // No key may remain, or parts of the old session would still be there at the next start.
  QCOMPARE(s.app->preferences().keys(), QStringList());
  // The backend keeps the user's record and only withdraws the approval, which is why the user can
  // still be looked up here.
  QVERIFY(!s.user("rep.baghdad@zorv.demo")->approved);
}

void TestDemoUsers::aManagerActivatesAndPromotes() {
  DemoSession s("manager@zorv.demo");
  s.router().offAllNamed("DashbordView");
  QTRY_VERIFY(s.controller<DashbordCon>() && s.controller<DashbordCon>()->loadEnded);
  DashbordCon* users = s.controller<DashbordCon>();
  QCOMPARE(users->allUsers.get().size(), s.backend.data().users.size());
  const int inactive = indexOf(users->allUsers.get(), "inactive@zorv.demo");
  // The action is passed as its menu text, together with the user's row. Activating needs no
  // queued answer, unlike the promotion below.
  users->onChanged("Active", users->allUsers.get().value(inactive));
  QTRY_VERIFY(s.user("inactive@zorv.demo")->approved);
  QTRY_COMPARE(s.probe->dialogTitles().value(0), QStringLiteral("Success"));
  s.router().back();
  // The index is worked out again, since the list may have been reloaded after the activation.
  const int rep = indexOf(users->allUsers.get(), "rep@zorv.demo");
  s.app->host().feedback().answerNext(1);  // "Yes", on the right
  users->onChanged("Upgrade to Team leader", users->allUsers.get().value(rep));
  QTRY_COMPARE(s.user("rep@zorv.demo")->position, QStringLiteral("Team leader"));
  // The promotion has to change the rule as well as the position: a team leader has rule 1.
  QCOMPARE(s.user("rep@zorv.demo")->rule, 1);
  // The list on the screen has to follow the backend, with the user still in the same row.
  QTRY_COMPARE(users->allUsers.get().value(rep).usersPosition, std::optional<QString>("Team leader"));
}

void TestDemoUsers::aLeaderSeesTheZones() {
  DemoSession s("supervisor@zorv.demo");
  s.router().offAllNamed("/MiniDashbordView");
  QTRY_VERIFY(s.controller<MiniDashbordCon>() && s.controller<MiniDashbordCon>()->loadEnded);
  const QList<DashbordModel> users = s.controller<MiniDashbordCon>()->allUsers.get();
  // An empty list would pass the loop below without checking anything.
  QVERIFY(!users.isEmpty());
  for (const DashbordModel& user : users)
    QVERIFY2(user.usersZone->contains("البصرة") || user.usersZone->contains("ميسان"),
             qPrintable(*user.usersZone));
  // Someone from another zone must not be listed at all.
  QVERIFY(indexOf(users, "rep.baghdad@zorv.demo") < 0);
  // The firm-wide screen is not a zone leader's.
  s.router().offAllNamed("/DashbordView");
  // The route is asked for, but the supervisor ends up on the home page instead.
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/home"});
}

QTEST_MAIN(TestDemoUsers)
#include "tst_demo_users.moc"
