// The route table: every name of the application's pages, in the order the root registers them,
// each opening its own screen with its own transition. Every page of the table is registered.
#include "screen_fixture.h"

#include "platform/state/navigator.h"
#include "platform/state/page_context.h"
#include "platform/state/page_transition.h"
#include "platform/state/route_table.h"
#include "platform/state/router.h"

#include <QHash>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>

using namespace testing_support;
using platform::Transition;

namespace {
// One expected route. It is an aggregate whose last two members have defaults, so a row names
// three values unless its page enters in its own way; only /profile and /info go further. A new
// member belongs at the end, or the rows below would fill the wrong fields.
struct Entry {
  const char* route;
  const char* screen;
  // Used directly as an index into the seven counters of tableHoldsEveryPage, so it has to stay
  // between 1 and 6; a 0 would be counted in a slot that is not compared.
  int subsystem;
  Transition transition = Transition::Default;
  int durationMs = 300;
};

// All the pages of the application, in registration order.
const QList<Entry>& table() {
  // Built on the first call and kept for the whole run, so the reference and the character
  // pointers in it stay valid for the data rows. The position of a row matters:
  // registeredInTheTablesOrder compares indexes into this list.
  static const QList<Entry> entries{
      {"/SignIn", "SignIn", 2},
      {"/UpdateInfoView", "UpdateInfoView", 2},
      {"/TaskAndNotesView", "TaskAndNotesView", 6},
      {"/tasks", "TasksPageView", 6},
      {"/OTPView", "OTPView", 2},
      {"/SplashScreen", "SplashScreen", 1},
      {"/notes", "NotesPageView", 6},
      {"/NewSignUp", "NewSignUp", 2},
      {"/planadmin", "PlanAdminView", 6},
      {"/AnalysisByName", "AnalysisByName", 3},
      {"/TaskFormView", "TaskFormView", 6},
      {"/family", "Family", 2},
      {"/survey", "SurveyDataView", 3},
      {"/surveyedit", "SurveyEditView", 3},
      {"/MSLTrainingFormView", "MSLTrainingFormView", 4},
      {"/SendPasswordView", "SendPasswordView", 2},
      {"/BlankForImageItem", "BlankForImageItem", 6},
      {"/home", "HomePage", 1},
      {"/SurveyRegionAdminView", "SurveyRegionAdminView", 3},
      {"/surveybyregion", "SurveyRegionView", 3},
      {"/DatabaseDetailsView", "DatabaseDetailsView", 3},
      {"/surveyinsertview", "SurveyInsertView", 3},
      {"/table", "NewTable", 3},
      {"/QuickSearchResponseView", "QuickSearchResponseView", 3},
      {"/profile", "UsersProfile", 2, Transition::HorizontalSlide},
      {"/dailyreportform", "DailyReportForm", 3},
      {"/gallerybycategories", "GalleryByCategories", 6},
      {"/galleryitem", "GalleryItemView", 6},
      {"/ViewTrainingDetailsView", "ViewTrainingDetailsView", 4},
      {"/TrainingDataView", "TrainingDataView", 4},
      {"/DrAnalysisView", "DrAnalysisView", 3},
      {"/TeamPlanView", "TeamPlanView", 6},
      {"/ExportInvoicesView", "ExportInvoicesView", 5},
      {"/InvoicesView", "InvoicesView", 5},
      {"/MyPlanView", "MyPlanView", 6},
      {"/DrugStoreHome", "DrugStoreHome", 5},
      {"/CheckInvoiceView", "CheckInvoiceView", 5},
      {"/FieldReportFormView", "FieldReportFormView", 4},
      {"/MSLDashboard", "MSLDashboard", 4},
      {"/PharmacyFormView", "PharmacyFormView", 5},
      {"/plan", "PlanView", 6},
      {"/planuserview", "PlanUserView", 6},
      {"/FeedbackUserView", "FeedbackUserView", 6},
      {"/FeedbackStart", "FeedbackStart", 6},
      {"/PlanByZoneView", "PlanByZoneView", 6},
      {"/plansuper", "PlanSuperView", 6},
      {"/DrugStoreFormView", "DrugStoreFormView", 5},
      {"/FieldDetailsView", "FieldDetailsView", 4},
      {"/FieldByNameView", "FieldByNameView", 4},
      {"/NotificationPage", "NotificationPage", 1},
      {"/AssessmentFormView", "AssessmentFormView", 4},
      {"/planteamview", "PlanTeamView", 6},
      {"/ActivityFormView", "ActivityFormView", 4},
      {"/AssessmentDetailsView", "AssessmentDetailsView", 4},
      {"/ActivityDetailsView", "ActivityDetailsView", 4},
      {"/vacationview", "VacationView", 6},
      {"/ViewTrainingMoreDetailsView", "ViewTrainingMoreDetailsView", 4},
      {"/planstart", "PlanStartView", 6},
      {"/PlanStartView2", "PlanStartView2", 6},
      {"/planedit", "PlanEdit", 6},
      {"/AdvanceSearchView", "AdvanceSearchView", 3},
      {"/AdvanceSearchResponseView", "AdvanceSearchResponseView", 3},
      {"/NeedsRequsetView", "NeedsRequsetView", 3},
      {"/blankforimage", "BlankForImage", 2},
      {"/BlankForImageProfile", "BlankForImageProfile", 2},
      {"/galleryinsert", "GalleryInsertView", 6},
      {"/FeedbackView", "FeedbackView", 6},
      {"/galleryupdate", "GalleryUpdateView", 6},
      {"/DashbordView", "DashbordView", 2},
      {"/FeedbackForm", "FeedbackForm", 6},
      {"/items", "ItemsView", 6},
      {"/AnalysisByZoneView", "AnalysisByZoneView", 3},
      {"/vacationinsert", "VacationInsert", 6},
      {"/MiniDashbordView", "MiniDashbordView", 2},
      {"/AboutNew", "AboutNew", 1},
      {"/DatabaseByZoneView", "DatabaseByZoneView", 3},
      {"/DatabaseByNameView", "DatabaseByNameView", 3},
      {"/AnalysisDetailsView", "AnalysisDetailsView", 3},
      {"/ItemDetails", "ItemDetails", 6},
      {"/profiledit", "EditProfileView", 2},
      {"/info", "UsreInfo", 2, Transition::Fade, 500},
  };
  return entries;
}

// The screens built from shared parts rather than a class of their own, known by the page's object
// name, and the role ("rule") they open for.
struct SharedScreen {
  // What the built page's objectName() has to be. Several screens may share one, as the three
  // photo screens do, so it tells the kind of page and not which of them was opened.
  QString objectName;
  QString rule;
};
// The key is the screen column of the table, not the route: the page at /blankforimage is looked
// up as "BlankForImage". A screen missing here is taken to have a class of its own and is opened
// with rule "0".
const QHash<QString, SharedScreen>& sharedScreens() {
  static const QHash<QString, SharedScreen> screens{
      {"BlankForImage", {"photoPage", "0"}},
      {"BlankForImageProfile", {"photoPage", "0"}},
      {"BlankForImageItem", {"photoPage", "0"}},
      {"DashbordView", {"usersManagementPage", "2"}},
      {"MiniDashbordView", {"usersManagementPage", "1"}},
  };
  return screens;
}

// The routes keep the positions they have in the table, so an index into this list is also the
// index of the entry.
QStringList tableRoutes() {
  QStringList routes;
  for (const Entry& entry : table()) routes << QString::fromLatin1(entry.route);
  return routes;
}
}  // namespace

// Registers the enum with Qt's metatype system, through which data columns and QFETCH carry their
// values. The macro specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(platform::Transition)

class TestRoutes : public QObject {
  Q_OBJECT
 private slots:
  void tableHoldsEveryPage();
  void registeredInTheTablesOrder();
  // Qt Test pairs these slots by name: the one ending in _data fills the rows, then the other runs
  // once for each row. Rename one and the other has to follow, or the test finds no data to fetch.
  void everyRouteOpensItsScreen_data();
  void everyRouteOpensItsScreen();
  void everyRouteBuildsItsPageInsideTheWindow_data();
  void everyRouteBuildsItsPageInsideTheWindow();
  void largePagesBuildTheirFrameFirst_data();
  void largePagesBuildTheirFrameFirst();
  void namesAreCaseSensitive_data();
  void namesAreCaseSensitive();
};

void TestRoutes::tableHoldsEveryPage() {
  // The total and the split below have to be changed together when a page is added: 4 + 13 + 18 +
  // 12 + 6 + 28 = 81.
  QCOMPARE(table().size(), 81);
  int perSubsystem[7] = {};
  for (const Entry& entry : table()) ++perSubsystem[entry.subsystem];
  // The two pointers are a half-open range, so slots 1 to 6 are copied and the unused slot 0 is
  // left out. The extra parentheses keep the commas inside the braces from being read as further
  // macro arguments.
  QCOMPARE((QList<int>(perSubsystem + 1, perSubsystem + 7)), (QList<int>{4, 13, 18, 12, 6, 28}));
}

// Works in two passes. The first asks that nothing of the table is missing from the router, the
// second that the router holds nothing else and nothing twice. Together they make the two lists
// equal, while each failure still names the path that caused it.
void TestRoutes::registeredInTheTablesOrder() {
  ScreenFixture s;
  const QStringList registered = s.host().routes().paths();
  const QStringList all = tableRoutes();
  for (const QString& path : all)
    QVERIFY2(registered.contains(path), qPrintable(path + " is not registered"));
  // Every registered name is one of the table's, each once, and they come in the table's order.
  qsizetype last = -1;
  for (const QString& path : registered) {
    // indexOf gives -1 for an unknown path. That is tested before the order, as -1 would fail the
    // second check too and be reported as a misplaced page.
    const qsizetype at = all.indexOf(path);
    QVERIFY2(at >= 0, qPrintable(path + " is not a page of the application"));
    // Strictly greater, so a name registered twice fails here as well: "/tasks" is at index 3, and
    // a second one would compare 3 with 3.
    QVERIFY2(at > last, qPrintable(path + " is out of the table's order"));
    last = at;
  }
}

// The route doubles as the row's name, so a failure says which page it was and a single page can
// be run from the command line.
void TestRoutes::everyRouteOpensItsScreen_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("screen");
  QTest::addColumn<Transition>("transition");
  QTest::addColumn<int>("durationMs");
  for (const Entry& entry : table())
    QTest::newRow(entry.route) << QString::fromLatin1(entry.route) << QString::fromLatin1(entry.screen)
                               << entry.transition << entry.durationMs;
}

// Checks a route in two stages: first what the router holds for it, without opening anything, then
// the page and the transition that come of opening it. A wrong entry is thus reported as such and
// not as a page that looks wrong.
void TestRoutes::everyRouteOpensItsScreen() {
  QFETCH(QString, route);
  QFETCH(QString, screen);
  QFETCH(Transition, transition);
  QFETCH(int, durationMs);
  const auto found = sharedScreens().constFind(screen);
  // Points into the static hash, which is not changed after it is built, so the pointer stays good
  // for the whole test. Null means that the page is known by its class name.
  const SharedScreen* shared = found != sharedScreens().constEnd() ? &found.value() : nullptr;
  ScreenFixture::Options options;
  // The role has to be in the session before the fixture starts. Both management screens give the
  // same object name and differ here in the rule they open for, "2" for DashbordView and "1" for
  // MiniDashbordView.
  options.session = {{"rule", shared ? shared->rule : QStringLiteral("0")}};
  ScreenFixture s(options);
  const platform::RouteDefinition* entry = s.host().routes().resolve(route);
  QVERIFY2(entry, qPrintable(route + " is not registered"));
  QCOMPARE(entry->path, route);
  // Compared as integers, so a mismatch is printed as two numbers.
  QCOMPARE(int(entry->transition), int(transition));
  QCOMPARE(entry->durationMs, durationMs);

  s.open(route);
  // The page may come on a later turn of the event loop, so this retries. The null test comes
  // first because the lines below use the page without asking again.
  QTRY_VERIFY(s.page() && s.router().stackNames().endsWith(route));
  if (shared)
    QCOMPARE(s.page()->objectName(), shared->objectName);
  else
    QCOMPARE(QString::fromLatin1(s.page()->metaObject()->className()), screen);
  // It enters as its entry says: its picture sliding in from the right or fading in.
  const platform::PageTransition* entering = s.router().view()->transition();
  // The view has a transition while a page is entering and none once that is over. Anything that
  // waits between the opening and these lines could let the animation finish, which takes 300 ms
  // for most pages, and leave a null pointer here.
  QVERIFY(entering);
  QCOMPARE(entering->page(), s.page());
  // Default and Fade are both expected to animate the opacity. The one row with HorizontalSlide,
  // /profile, has to animate the position instead.
  QCOMPARE(entering->animation()->propertyName(),
           QByteArray(transition == Transition::HorizontalSlide ? "pos" : "opacity"));
  QCOMPARE(entering->animation()->duration(), durationMs);
}

void TestRoutes::everyRouteBuildsItsPageInsideTheWindow_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("screen");
  for (const Entry& entry : table())
    QTest::newRow(entry.route) << QString::fromLatin1(entry.route) << QString::fromLatin1(entry.screen);
}

// A page built with no parent and moved into the window afterwards is polished a second time,
// whole, under the application's style sheet: every builder makes its page a child of the widget
// it is given from the start.
void TestRoutes::everyRouteBuildsItsPageInsideTheWindow() {
  QFETCH(QString, route);
  QFETCH(QString, screen);
  const auto found = sharedScreens().constFind(screen);
  ScreenFixture::Options options;
  // The same choice of role as in everyRouteOpensItsScreen: the shared screen's own rule, or "0"
  // for a page with its own class.
  options.session = {{"rule", found != sharedScreens().constEnd() ? found->rule : QStringLiteral("0")}};
  ScreenFixture s(options);
  const platform::RouteDefinition* entry = s.host().routes().resolve(route);
  QVERIFY2(entry, qPrintable(route + " is not registered"));
  // A bare widget that is not shown. It stands in the place the router's view would have, so the
  // parent the builder chose can be told apart from one given later.
  QWidget window;
  QWidget* page = nullptr;
  {
    // The guard covers the building alone and ends with the braces. The same number goes to
    // releaseScope at the end, so the two have to be changed together.
    platform::Registry::ScopeGuard scope(s.host().registry(), 424242);
    platform::PageContext context(s.host().registry(), s.router(), route, entry->path, QVariant(), {});
    // Has to be set before build runs, since the builder reads its parent from the context.
    // Calling build directly leaves the router no chance to move the page into a window afterwards
    // and hide a missing parent.
    context.pageParent = &window;
    page = entry->build(context);
  }
  QVERIFY(page);
  QCOMPARE(page->parentWidget(), &window);
  // Deleted while the window still stands and before the scope is released. A deleted child leaves
  // its parent's list, so the window's destructor does not delete it a second time.
  delete page;
  s.host().registry().releaseScope(424242);
}

void TestRoutes::largePagesBuildTheirFrameFirst_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("part");  // the object name of what comes on a later turn
  QTest::newRow("vacations: the grid") << "/vacationview"
                                       << "dataGrid";
  QTest::newRow("plans: the first tab's calendar") << "/PlanStartView2"
                                                   << "planCalendarPage";
}

// A page that builds a lot builds its frame in the turn that opens it and the rest on the turns
// after: incomplete, without the part, until then; complete with it, once built.
void TestRoutes::largePagesBuildTheirFrameFirst() {
  QFETCH(QString, route);
  QFETCH(QString, part);
  ScreenFixture s;
  // Called on the router itself, and no event loop turn may come between this and the two negative
  // checks below. A wait here would let the later turns run, and the page could already be
  // complete.
  QVERIFY(s.router().offAllNamed(route));
  // Turns null if the page is deleted while the retry below runs the event loop, so that line
  // fails cleanly instead of reading a dead widget.
  QPointer<QWidget> page = s.page();
  QVERIFY(page);
  QVERIFY(!platform::isPageComplete(page));
  QVERIFY(!page->findChild<QWidget*>(part));
  // The retry is what lets the postponed building happen, since it processes events between its
  // attempts.
  QTRY_VERIFY(page && platform::isPageComplete(page));
  QVERIFY(page->findChild<QWidget*>(part));
}

// An empty resolvesTo stands for a name that finds no entry.
void TestRoutes::namesAreCaseSensitive_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("resolvesTo");
  QTest::newRow("registered") << "/home"
                              << "/home";
  QTest::newRow("capital H") << "/Home"
                             << "";
  // A missing leading slash is forgiven, while a difference in case is not: "DashbordView" finds
  // "/DashbordView", but "/dashbordview" finds nothing.
  QTest::newRow("without the slash") << "DashbordView"
                                     << "/DashbordView";
  QTest::newRow("in small letters") << "/dashbordview"
                                    << "";
  QTest::newRow("a name of no page") << "/nowhere"
                                     << "";
}

void TestRoutes::namesAreCaseSensitive() {
  QFETCH(QString, name);
  QFETCH(QString, resolvesTo);
  ScreenFixture s;
  const platform::RouteDefinition* entry = s.host().routes().resolve(name);
  // A null entry becomes a null QString, which compares equal to the empty string of the data row,
  // so found and not found share one comparison.
  QCOMPARE(entry ? entry->path : QString(), resolvesTo);
}

QTEST_MAIN(TestRoutes)
#include "tst_routes.moc"
