// A newcomer's first session against the demo backend: sign in, the home screen with the tiles of
// the role, a refresh, a contact message, sign-out; a call reported, found in the report database
// and deleted there.
#include "app_fixture.h"
#include "app_probe.h"
#include "demo_backend.h"
#include "features/contact.h"
#include "features/daily_report.h"
#include "features/notifications.h"
#include "test_await.h"

#include "control/homepage/homepagecon.h"
#include "control/msl/activity_details_con.h"
#include "control/msl/activity_form_con.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_con.h"
#include "control/report/dailyreport_form_con.h"
#include "control/report/mrdailyreportbydatecon.h"
#include "model/class/activity_model.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/survey_design_list.h"
#include "model/msl/msl_dashboard_design.h"
#include "view/homepage/homepages.h"
#include "view/msl/activity_details_view.h"
#include "view/msl/assessment_details_view.h"
#include "view/msl/field_details_view.h"
#include "view/msl/msl_dashboard.h"

#include "control/plan/new_plan_con.h"
#include "control/plan/plan_grid_con.h"
#include "control/plan/plan_user_view_con.h"
#include "control/vacation/vacation_viewcon.h"
#include "platform/feedback/feedback.h"
#include "platform/preferences/preferences.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {
// The application on the demo backend and its time server.
AppFixture::Options on(const demo::DemoBackend& backend) {
  // The addresses are asked of the running backend, so it has to be built first. Each test
  // declares it before the application, and as locals are destroyed in reverse order, it also
  // outlives the application that talks to it.
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  options.config.timeServer = QStringLiteral("127.0.0.1");
  options.config.timePort = backend.timePort();
  return options;
}

// ... with the session that signing in as this demo user leaves.
AppFixture::Options signedInOn(const demo::DemoBackend& backend, const demo::DemoUser* user) {
  // Lets a test start on the home page without going through the sign-in form. The id and the rule
  // are stored as text, and the keys must be spelled exactly as here. `user` is read at once, so
  // it must not be null.
  AppFixture::Options options = on(backend);
  options.preferences = {{"logedIn", true},
                         {"id", QString::number(user->id)},
                         {"username", user->name},
                         {"company", "zorv"},
                         {"zone", user->zone},
                         {"rule", QString::number(user->rule)},
                         {"position", user->position},
                         {"topicList", QStringList{"zorv"}}};
  return options;
}
}  // namespace

// Each slot, and each data row of a slot, builds its own backend and application, so what one run
// saves or deletes never shows up in another. Only the first test types into the sign-in form; the
// others start from stored preferences.
class TestDemoWalkthrough : public QObject {
  Q_OBJECT
 private slots:
  void firstSession_data();
  void firstSession();
  void reportACallWithAHelpRequest();
  void newCallShowsInTheDatabase();
  void mslStaffRecordAnActivity();
  void mslHubTilesOpenTheirRecords_data();
  void mslHubTilesOpenTheirRecords();
  void teamWorkspaceOfEachRole_data();
  void teamWorkspaceOfEachRole();
};

// The last dashboard tile depends on the role, so it serves to show that the home screen was built
// for the right user.
void TestDemoWalkthrough::firstSession_data() {
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("lastTile");
  QTest::newRow("representative") << "rep@zorv.demo"
                                  << "Family";
  QTest::newRow("team leader") << "leader@zorv.demo"
                               << "Users Management";
}

void TestDemoWalkthrough::firstSession() {
  QFETCH(QString, email);
  QFETCH(QString, lastTile);
  demo::DemoBackend backend(0, 0);
  QVERIFY2(backend.isListening(), qPrintable(backend.errorString()));
  const AppFixture::Options options = on(backend);
  AppFixture app(options);
  AppProbe probe(app.host());
  platform::Preferences* prefs = &app.preferences();
  // With nothing stored in the preferences the application starts on the sign-in page.
  QCOMPARE(app.router().stackNames(), QStringList{"/SignIn"});

  // This pointer is only good until the sign-in replaces the stack, so the page is asked for again
  // after that.
  QWidget* page = app.router().currentPage();
  QTest::keyClicks(page->findChild<CustomTextFormField*>("emailField")->editor(), email);
  QTest::keyClicks(page->findChild<CustomTextFormField*>("passwordField")->editor(), "Demo@2026");
  QTest::mouseClick(page->findChild<platform::AsyncButton*>("signInButton"), Qt::LeftButton);
  // Signing in gets ten seconds instead of the usual five.
  QTRY_COMPARE_WITH_TIMEOUT(app.router().stackNames(), QStringList{"/home"}, 10000);
  QCOMPARE(prefs->getString("email"), std::optional<QString>(email));
  QTRY_VERIFY(app.router().currentPage()->findChild<HomePages*>());
  auto* tab = app.router().currentPage()->findChild<HomePages*>();
  QCOMPARE(tab->dashboardTiles().last()->title(), lastTile);
  // The demo sends a few notifications just after sign-in: the bell counts them.
  HomePageCon* home = app.host().registry().find<HomePageCon>();
  // Waits on the controller's count first. The badge is then read without waiting and has to show
  // the same number as text.
  QTRY_COMPARE_WITH_TIMEOUT(home->notificationController->unreadCount(), 3, 10000);
  QCOMPARE(app.router().currentPage()->findChild<QLabel*>("homeBellBadge")->text(), QStringLiteral("3"));

  // A refresh writes the same session again and builds the home screen anew.
  const std::optional<QString> rule = prefs->getString("rule");
  // The rule is read before and after, so the refresh has to write the same value back rather than
  // lose or change it.
  await(home->updatePreference());
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  QCOMPARE(prefs->getString("rule"), rule);

  // A contact message reaches the backend.
  home = app.host().registry().find<HomePageCon>();
  // `home` has just been looked up again: the refresh built the home screen anew, so the earlier
  // pointer may belong to the old one.
  home->messageTypeController.setText(QStringLiteral("Suggestion"));
  home->messageController.setText(QStringLiteral("More colours, please"));
  await(home->sendContact());
  QCOMPARE(probe.topDialog()->text, QStringLiteral("The suggestion has been sent successfully."));
  // The backend starts without contact messages, so exactly one means that this message arrived,
  // and arrived once.
  QCOMPARE(backend.state<demo::ContactMessages>().list.size(), 1);

  // The dialog of the contact message is still open here. Signing out has to clear it as well, as
  // the stack must hold nothing but the sign-in page.
  await(home->signOut());
  QCOMPARE(app.router().stackNames(), QStringList{"/SignIn"});
  // Signing out removes all the stored keys, not just the sign-in flag.
  QCOMPARE(prefs->keys(), QStringList());
}

void TestDemoWalkthrough::reportACallWithAHelpRequest() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  // Both users point into the backend's data. The representative is the one signed in, and the
  // leader's name and id are needed to check the request.
  const demo::DemoUser* rep = backend.data().userByEmail("rep@zorv.demo");
  const demo::DemoUser* leader = backend.data().userByEmail("leader@zorv.demo");
  const AppFixture::Options options = signedInOn(backend, rep);
  AppFixture app(options);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  app.router().offAllNamed("/dailyreportform");
  DailyReporFormtCon* form = app.host().registry().find<DailyReporFormtCon>();
  QVERIFY(form);

  // The zone's doctors come from the demo; the first call of the month on one of them.
  const QList<DrnameForTest> doctors = await(form->getDataLoca(""));
  QVERIFY(!doctors.isEmpty());
  form->chooseDoctor(doctors.first());
  // The format has no leading zeros, so 5 March 2030 is written as "2030-3-5".
  form->fieldate.setText(QDate::currentDate().toString("yyyy-M-d"));
  // Setting the text does not count as choosing a date, so the form is told explicitly. This
  // starts the count of the calls.
  form->dateChosen();
  // The sequence text arrives later, and its ending shows that the count is complete. The rest of
  // the form waits for it.
  QTRY_VERIFY(form->sequence.text().endsWith(" times"));
  const QStringList products = await(form->loadDataFromBox(""));
  QVERIFY(products.size() >= 2);
  // The responses below go by position in this list: 0 is the first product and 1 the second.
  form->setSelectedItems(products.mid(0, 2));
  form->setResponse(0, "Positive");
  form->setResponse(1, "Reminder");
  // The kind of leader is set before the list is asked for with the same words. The demo has one
  // team leader for this representative, so the list has a single entry.
  form->updateNeeds("Team leader");
  const QVariantList leaders = await(form->getLeaderList("", "Team leader"));
  QCOMPARE(leaders.size(), 1);
  form->chooseLeader(leaders.first().toMap());
  form->issueDescription.setText("A scientific meeting, please");
  // Taken just before saving, so that the check does not depend on how many reports the demo
  // holds.
  const qsizetype before = backend.state<demo::Reports>().list.size();
  await(form->submitReport());

  QCOMPARE(backend.state<demo::Reports>().list.size(), before + 1);
  const demo::DemoReport& saved = backend.state<demo::Reports>().list.last();
  QCOMPARE(saved.doctorName, doctors.first().surveyName.value_or(QString()));
  QCOMPARE(saved.products, products.mid(0, 2));
  // The request is stored as the kind of leader and the name in one text, joined by a comma.
  QCOMPARE(saved.needs, QStringLiteral("Team leader, ") + leader->name);
  // After the save the form is gone, and the dialog lies on the home page.
  QCOMPARE(app.router().stackNames(),
           (QStringList{"/home", "dialog:The daily report call was successfully added"}));
  // The leader is asked on his own topic.
  QTRY_VERIFY(!backend.state<demo::Notifications>().list.isEmpty() &&
              backend.state<demo::Notifications>().list.last().topic ==
                  QStringLiteral("user") + QString::number(leader->id));
  // The type marks the notification as a help request. The waiting above is needed because it can
  // reach the backend after the report itself.
  QCOMPARE(backend.state<demo::Notifications>().list.last().type, QStringLiteral("need"));
}

// "Go Database" after a save: the new call heads the month, and can be deleted from there.
void TestDemoWalkthrough::newCallShowsInTheDatabase() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  const demo::DemoUser* rep = backend.data().userByEmail("rep@zorv.demo");
  const AppFixture::Options options = signedInOn(backend, rep);
  AppFixture app(options);
  AppProbe probe(app.host());
  app.router().offAllNamed("/dailyreportform");
  DailyReporFormtCon* form = app.host().registry().find<DailyReporFormtCon>();
  QVERIFY(form);
  const QList<DrnameForTest> doctors = await(form->getDataLoca(""));
  QVERIFY(!doctors.isEmpty());
  // Any doctor would do. It is compared with the saved call further down, along with the note,
  // which tells this call apart from the demo's own.
  form->chooseDoctor(doctors.last());
  form->fieldate.setText(QDate::currentDate().toString("yyyy-M-d"));
  form->dateChosen();
  QTRY_VERIFY(form->sequence.text().endsWith(" times"));
  const QStringList products = await(form->loadDataFromBox(""));
  QVERIFY(!products.isEmpty());
  form->setSelectedItems(products.mid(0, 1));
  form->setResponse(0, "Positive");
  form->note.setText("Seen today");
  await(form->submitReport());
  // The saved report's dialog is still open, and its right button is the one that leads to the
  // database.
  QVERIFY(probe.pressDialogButton("dialogRightButton"));
  QTRY_COMPARE(app.router().stackNames(), QStringList{"/DatabaseDetailsView"});

  auto* month = app.host().registry().find<MrDailyreportByDateCon>();
  QVERIFY(month);
  // Success alone would also allow an empty table, and the next line takes the first report.
  QTRY_VERIFY(month->statusRequest == StatusRequest::success && !month->table.reports.isEmpty());
  // A reference into the live table, so it is used only before the deletion, which replaces the
  // rows.
  const DailyReportModel& newest = month->table.reports.first();
  QCOMPARE(newest.report_note, std::optional<QString>("Seen today"));
  QCOMPARE(newest.report_drname, doctors.last().surveyName);
  // The representative may change their own new call, so all three actions have to be offered on
  // its row.
  QCOMPARE(month->rowActions(0), (QStringList{"Edit", "Analysis", "Delete"}));

  const qsizetype before = backend.state<demo::Reports>().list.size();
  // Noted before the deletion, so the wait below can tell the rebuilt table from the old one.
  const int generation = month->tableGeneration;
  // Queued before askDelete(), which puts the question. Here 0 is the answer that deletes.
  app.host().feedback().answerNext(0);
  month->askDelete(0);
  QTRY_COMPARE(backend.state<demo::Reports>().list.size(), before - 1);
  // The backend's count falls first and the table follows. Checking the rows before the table is
  // built again would still find the deleted call.
  QTRY_VERIFY(month->tableGeneration > generation);
  // as_const keeps the loop from detaching the shared list and copying it.
  for (const DailyReportModel& report : std::as_const(month->table.reports))
    QVERIFY(report.report_note != std::optional<QString>("Seen today"));
}

void TestDemoWalkthrough::mslStaffRecordAnActivity() {
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  const demo::DemoUser* msl = backend.data().userByEmail("msl@zorv.demo");
  const AppFixture::Options options = signedInOn(backend, msl);
  AppFixture app(options);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});

  // The home screen's tile leads to the hub, whose "Activity" tile opens the list on top of it.
  QTRY_VERIFY(app.router().currentPage()->findChild<HomePages*>());
  // The hub is among the service tiles, not the dashboard tiles used in the first test.
  auto* tab = app.router().currentPage()->findChild<HomePages*>();
  CategoryTile* hubTile = nullptr;
  for (CategoryTile* tile : tab->serviceTiles())
    if (tile->title() == QLatin1String("MSL Dashboard")) hubTile = tile;
  QVERIFY(hubTile);
  QTest::mouseClick(hubTile->card(), Qt::LeftButton);
  QTRY_COMPARE(app.router().stackNames(), QStringList{"/MSLDashboard"});
  // The cast gives null if another page is on top, so the check also confirms the kind of page.
  auto* hub = qobject_cast<MSLDashboard*>(app.router().currentPage());
  QVERIFY(hub);
  // Tiles are picked by position, counted from 0, so this is the fourth one. The order of the
  // hub's tiles must not change without changing the number here.
  QTest::mouseClick(hub->tiles().at(3), Qt::LeftButton);
  QTRY_COMPARE(app.router().stackNames(), (QStringList{"/MSLDashboard", "/ActivityDetailsView"}));
  auto* list = qobject_cast<ActivityDetailsView*>(app.router().currentPage());
  // Waits for the demo's records, since a count taken from a grid that is still empty would spoil
  // the comparison at the end.
  QTRY_VERIFY(list->grid()->rowCount() > 0);
  const int before = list->grid()->rowCount();

  ActivityDetailsCon* activities = app.host().registry().find<ActivityDetailsCon>();
  // Not awaited, because the form it opens has to be filled in and sent by the test.
  platform::spawn("adding", activities->addActivity());
  QTRY_VERIFY(app.host().registry().find<ActivityCon>());
  ActivityCon* form = app.host().registry().find<ActivityCon>();
  form->date.setText(QDate::currentDate().toString("yyyy-M-d"));
  form->name.setText(QStringLiteral("ندوة أمراض القلب"));
  form->location.setText(QStringLiteral("Medical City"));
  // The type and the governorate are chosen in the menus themselves, always the first row, since
  // which value is taken does not matter here.
  for (const char* name : {"activityTypeMenu", "activityGovernorateMenu"}) {
    auto* menu = app.router().currentPage()->findChild<CustomDropMenu*>(name);
    menu->openMenu();
    // The rows can only be tapped once the menu has its list, so its state is waited for. tapRow()
    // then tells whether there was a row to tap.
    QTRY_COMPARE(menu->menuState(), platform::SearchableDropdownBase::MenuState::List);
    QVERIFY(menu->tapRow(0));
  }
  await(form->sendActivity());
  // The list stayed on the stack under the form, so the same pointer is still good and must show
  // one more row.
  QTRY_COMPARE(list->grid()->rowCount(), before + 1);
  // Rows count from 0, so the old count is the index of the new row: with 4 rows before, the new
  // one is at index 4. This also checks that it is added at the end.
  QCOMPARE(platform::itemAs<ActivityModel>(list->grid()->recordAt(before)).author, msl->name);
}

// The numbers are positions on the hub. Position 3, the activities, has a test of its own above.
void TestDemoWalkthrough::mslHubTilesOpenTheirRecords_data() {
  QTest::addColumn<int>("tile");
  QTest::addColumn<QString>("route");
  QTest::newRow("Field report") << 1 << "/FieldByNameView";
  QTest::newRow("Training") << 2 << "/TrainingDataView";
  QTest::newRow("Assessment") << 4 << "/AssessmentDetailsView";
}

// Each record list of the hub shows the demo's records, and the first row leads on where it leads.
void TestDemoWalkthrough::mslHubTilesOpenTheirRecords() {
  QFETCH(int, tile);
  QFETCH(QString, route);
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  const demo::DemoUser* msl = backend.data().userByEmail("msl@zorv.demo");
  const AppFixture::Options options = signedInOn(backend, msl);
  AppFixture app(options);
  // Starts on the hub directly, as the way there from the home screen is already covered.
  app.router().offAllNamed("/MSLDashboard");
  QTRY_VERIFY(qobject_cast<MSLDashboard*>(app.router().currentPage()));
  QTest::mouseClick(qobject_cast<MSLDashboard*>(app.router().currentPage())->tiles().at(tile),
                    Qt::LeftButton);
  // Only the top of the stack is compared, with the hub still below it.
  QTRY_COMPARE(app.router().stackNames().last(), route);
  // The assessments are shown in a grid at once, with no list to tap, so this row of the data ends
  // here.
  if (auto* assessments = qobject_cast<AssessmentDetailsView*>(app.router().currentPage())) {
    QTRY_VERIFY(assessments->grid()->rowCount() > 0);
    return;
  }
  SurveyDesignList* list = nullptr;
  // The assignment stands inside the condition on purpose: the list is looked up again on each
  // try, until it exists and has rows.
  QTRY_VERIFY((list = app.router().currentPage()->findChild<SurveyDesignList*>()) && list->count() > 0);
  list->tapRow(0);
  // The hub, the list and the page opened from its first row make three.
  QTRY_COMPARE(app.router().stackNames().size(), 3);
  // The two rows of data left lead to different pages: the field reports to a grid, the training
  // to a summary card.
  if (auto* reports = qobject_cast<FieldDetailsView*>(app.router().currentPage()))
    QTRY_VERIFY(reports->grid()->rowCount() > 0);
  else
    QTRY_VERIFY(app.router().currentPage()->findChild<QWidget*>("trainingSummaryCard"));
}

void TestDemoWalkthrough::teamWorkspaceOfEachRole_data() {
  QTest::addColumn<QString>("email");
  // The numbers match the demo's data for each role and have to change together with it.
  QTest::addColumn<int>("vacations");  // the requests the user's role lists
  QTest::newRow("representative") << "rep@zorv.demo" << 3;
  QTest::newRow("team leader") << "leader@zorv.demo" << 5;
  QTest::newRow("manager") << "manager@zorv.demo" << 6;
}

// Every demo account sees the plans and the vacations of its role, read strictly as the client reads them.
void TestDemoWalkthrough::teamWorkspaceOfEachRole() {
  QFETCH(QString, email);
  QFETCH(int, vacations);
  demo::DemoBackend backend(0, 0);
  QVERIFY(backend.isListening());
  const demo::DemoUser* user = backend.data().userByEmail(email);
  const AppFixture::Options options = signedInOn(backend, user);
  AppFixture app(options);
  QTRY_COMPARE(app.router().stackNames(), QStringList{"/home"});

  app.router().offAllNamed("/vacationview");
  // The controller is looked up on each try, as it may appear only once the page is open. Success
  // is waited for, so the count below is that of a finished load.
  QTRY_VERIFY(app.host().registry().find<VacationViewcon>() &&
              app.host().registry().find<VacationViewcon>()->statusRequest == StatusRequest::success);
  QCOMPARE(app.host().registry().find<VacationViewcon>()->table.vacations.size(), vacations);

  app.router().offAllNamed("/PlanStartView2");
  // This page is ready when it has counted at least one plan, which each of the three roles must
  // have.
  QTRY_VERIFY(app.host().registry().find<NewPlanCon>() &&
              app.host().registry().find<NewPlanCon>()->planCount > 0);

  app.router().offAllNamed("/planadmin");
  // Waits for any state but loading and checks for success separately, so a failed load is
  // reported at once instead of after the whole timeout.
  QTRY_VERIFY(app.host().registry().find<PlasAdminCon>() &&
              app.host().registry().find<PlasAdminCon>()->statusRequest != StatusRequest::loading);
  QVERIFY(app.host().registry().find<PlasAdminCon>()->statusRequest == StatusRequest::success);

  app.router().offAllNamed("/planstart");
  // The plans page has to be in place first, because the user's own plans are opened on top of it.
  QTRY_COMPARE(app.router().stackNames(), QStringList{"/planstart"});
  // Runs beside the test instead of being awaited, so that the test can go on and watch the page
  // load.
  platform::spawn("opening the own plans", app.router().toNamed("/planuserview"));
  QTRY_VERIFY(app.host().registry().find<PlanUserViewCon>() &&
              app.host().registry().find<PlanUserViewCon>()->statusRequest == StatusRequest::success);
  // Checks both directions: a user with rule 2 must have no plans of their own, and a user with
  // any other rule must have some.
  QCOMPARE(app.host().registry().find<PlanUserViewCon>()->planDataTable.plans.isEmpty(), user->rule == 2);
}

QTEST_MAIN(TestDemoWalkthrough)
#include "tst_demo_walkthrough.moc"
