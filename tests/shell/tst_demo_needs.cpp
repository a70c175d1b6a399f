// The help requests through the demo backend: the representative's with their reminder, and the
// leader's, marked done.
#include "demo_session.h"
#include "settle.h"

#include "control/crud/crud.h"
#include "control/needs/needs_request_con.h"
#include "control/needs/needs_requests.h"
#include "features/needs.h"
#include "model/function/send_notification_class.h"
#include "model/theme/theme_services.h"
#include "test_await.h"
#include "test_paths.h"

#include "platform/feedback/feedback.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {
// Opens the help requests as the home tile does and waits for them.
NeedsRequestCon* openNeeds(DemoSession& s) {
  // Replaces the whole stack with the requests page, then polls until its controller exists and
  // reports success. If that does not happen in time the caller gets null, so each test checks the
  // result before going on.
  s.router().offAllNamed("/NeedsRequsetView");
  if (!QTest::qWaitFor([&] {
        return s.controller<NeedsRequestCon>() &&
               s.controller<NeedsRequestCon>()->statusRequest == StatusRequest::success;
      }))
    return nullptr;
  return s.controller<NeedsRequestCon>();
}

// Reads the labels on the page rather than the controller's list, so the tests compare what the
// user sees. The first title is taken as the top request.
QStringList titles(const DemoSession& s) {
  QStringList shown;
  for (const QLabel* label : s.router().currentPage()->findChildren<QLabel*>("needsTitle"))
    shown << label->text();
  return shown;
}

// Searches all the notices the probe reports, not just the latest, for exactly this text.
bool told(const DemoSession& s, const QString& text) {
  for (const platform::Notice& notice : s.probe->told())
    if (notice.text == text) return true;
  return false;
}
}  // namespace

// The two sides see different titles: whoever raised a request reads "Request for:" and the person
// asked, while the person asked reads "Help request By" and the name. Each slot starts a session
// of its own, so the counts always start from the demo's data.
class TestDemoNeeds : public QObject {
  Q_OBJECT
 private slots:
  void theRepresentativeRemindsALeader();
  void theLeaderMarksOneDone();
  void aNewRequestJoinsBothLists();
  void pictures();
};

void TestDemoNeeds::theRepresentativeRemindsALeader() {
  DemoSession s("rep@zorv.demo");
  NeedsRequestCon* needs = openNeeds(s);
  QVERIFY(needs);
  const demo::DemoUser* leader = s.user("leader@zorv.demo");
  QCOMPARE(titles(s).size(), 3);
  // Newest first: the last one raised went to the team leader.
  QCOMPARE(titles(s).first(), QStringLiteral("Request for:\nTeam leader, ") + leader->name);
  // The backend may already hold notifications, so the check is on the growth by one and not on a
  // fixed total.
  const qsizetype before = s.backend.state<demo::Notifications>().list.size();
  // The first button belongs to the request whose title was checked above. The content compared at
  // the end is also that of the first request in the controller's list.
  s.router().currentPage()->findChildren<QPushButton*>("needsReminderButton").first()->click();
  QTRY_VERIFY(told(s, "Reminder has been successfully sent."));
  const QList<demo::DemoNotification>& sent = s.backend.state<demo::Notifications>().list;
  QCOMPARE(sent.size(), before + 1);
  QCOMPARE(sent.last().title, QStringLiteral("Reminder for Help"));
  // A user's own topic is the word "user" followed by the id, so id 7 would give "user7".
  QCOMPARE(sent.last().topic, QStringLiteral("user") + QString::number(leader->id));
  QCOMPARE(sent.last().content, needs->needs.first().notificationContent.value_or(QString()));
}

void TestDemoNeeds::theLeaderMarksOneDone() {
  DemoSession s("leader@zorv.demo");
  QVERIFY(openNeeds(s));
  const demo::DemoUser* rep = s.user("rep@zorv.demo");
  // Builds a list of two equal titles, as both of the leader's requests come from the same
  // representative.
  QCOMPARE(titles(s), QStringList(2, QStringLiteral("Help request By ") + rep->name));
  s.router().currentPage()->findChildren<QPushButton*>("needsDoneButton").first()->click();
  QTRY_VERIFY(told(s, "Thank you for helping"));
  // The list may be refreshed only after the thanks are shown, so the drop from two titles to one
  // is waited for.
  QTRY_COMPARE(titles(s).size(), 1);
  QCOMPARE(s.backend.state<demo::HelpRequestsDone>().ids.size(), 1);
}

void TestDemoNeeds::aNewRequestJoinsBothLists() {
  DemoSession s("rep@zorv.demo");
  const demo::DemoUser* rep = s.user("rep@zorv.demo");
  const demo::DemoUser* supervisor = s.user("supervisor@zorv.demo");
  // Raised as a saved report raises it: a notification of type "need" to the leader's topic.
  SendNotificationService service(s.app->host());
  // The fifth argument, "Supervisor, " with the name, comes back below as the part of the title
  // after "Request for:". It is sent before the page opens, so the first load already has it and
  // the three requests become four.
  const QJsonObject reply = await(
      service.sendForByUserID("New Request", "Help request By " + rep->name, QString::number(supervisor->id),
                              "Issue descripition on x", "Supervisor, " + supervisor->name, "need"));
  QCOMPARE(reply.value("status").toString(), QStringLiteral("success"));
  QVERIFY(openNeeds(s));
  QCOMPARE(titles(s).size(), 4);
  QCOMPARE(titles(s).first(), "Request for:\nSupervisor, " + supervisor->name);
  // The supervisor's own list has it too: two requests now.
  CrudUpdate crud(s.app->host());
  // Asks for the supervisor's topic directly from the representative's session, which saves
  // signing in a second time.
  const ApiRequest addressed = needs_requests::addressedTo("user" + QString::number(supervisor->id));
  const RequestResult<QList<NeedsModel>> list =
      await(crud.newfetchDataWithModelAndList<NeedsModel>(addressed, &NeedsModel::fromJson));
  QVERIFY(!list.isFailure());
  QCOMPARE(list.value().size(), 2);
}

// For a human to look at: both sides, light and dark, the smallest window and a large one.
void TestDemoNeeds::pictures() {
  for (const char* email : {"rep@zorv.demo", "supervisor@zorv.demo"}) {
    DemoSession s(QString::fromLatin1(email));
    QVERIFY(openNeeds(s));
    auto* theme = s.app->host().registry().find<ThemeController>();
    for (bool dark : {false, true}) {
      // The theme can only be toggled and keeps its state from one pass to the next, so it is
      // switched just when it differs from the one wanted.
      if (theme->isDark() != dark) theme->toggleTheme();
      for (const QSize size : {QSize(360, 560), QSize(1100, 760)}) {
        s.app->window().resize(size);
        // The new size may be applied a little later, and the layout has to settle after it.
        // Grabbing before both waits could save a half-drawn screen.
        QTRY_COMPARE(s.app->window().size(), size);
        QVERIFY(waitForStillScreen(s.router()));
        // The part of the address before the @ goes into the name, so the representative in dark
        // at width 360 gives "needs-rep-dark-360.png". Two users, two themes and two sizes make
        // eight files. They are only saved, not compared.
        const QString name = QStringLiteral("needs-%1-%2-%3.png")
                                 .arg(QString::fromLatin1(email).section(u'@', 0, 0), dark ? "dark" : "light")
                                 .arg(size.width());
        QVERIFY(s.app->window().grab().save(picturePath(name)));
      }
    }
  }
}

QTEST_MAIN(TestDemoNeeds)
#include "tst_demo_needs.moc"
