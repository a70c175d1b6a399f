/*
 * Queues two scripted walks through the application's screens on a SessionDriver, each beginning
 * with the same sign-in. Nothing is tapped while these functions run: each driver call appends a
 * step, and the steps play in that order once the driver is run. screen() puts a begin step and an
 * end step for the StallMonitor around the steps of one screen, which the small helpers queue by
 * opening a tile, waiting for content and scrolling. The monitor is held by reference in the
 * queued steps, so it has to outlive the run, not just the call that queues it.
 */
#include "screen_sessions.h"

#include "session_driver.h"
#include "stall_monitor.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace {
const QString kManager = QStringLiteral("manager@zorv.demo");
const QString kPassword = QStringLiteral("Demo@2026");
const QString kBasra = QStringLiteral("البصرة");

// Long enough for a screen that builds a widget for each of thousands of records in one turn.
constexpr int kContentMs = 300000;

// Expects the sign-in page to come up by itself, and must be queued ahead of any screen because
// the tiles are looked for on the home page it ends on. Each character is a key step followed by a
// 60 ms pause.
void signIn(SessionDriver& driver, const QString& email) {
  driver.waitFor(QStringLiteral("signInPage"));
  driver.pause(600);
  driver.type(QStringLiteral("emailField"), email, 60);
  driver.type(QStringLiteral("passwordField"), kPassword, 60);
  driver.press(QStringLiteral("signInButton"));
  driver.waitFor(QStringLiteral("homePage"), 60000);
  // The first notification fetch comes a second after, and brings the long list: the bell counts
  // them once it is in.
  driver.waitFor(QStringLiteral("homeBellBadge"), 120000);
  driver.pause(2000);
}

// One screen's figures: from the moment its tile is tapped (inside `steps`) to the home page again.
// STALL_PROBE_SCREENS="gallery invoices" keeps only the screens named (to look at a few).
void screen(SessionDriver& driver, StallMonitor& monitor, const QString& name, int visit,
            const std::function<void()>& steps) {
  // Read while queueing, so a screen left out adds no steps at all, neither its begin and end nor
  // its way home. Names are compared whole and with case: "plan" does not keep "plans". An unset
  // variable gives an empty list, which keeps every screen.
  const QStringList only = qEnvironmentVariable("STALL_PROBE_SCREENS").split(u' ', Qt::SkipEmptyParts);
  if (!only.isEmpty() && !only.contains(name)) return;
  // Visit 0 stands for the single pass of everyScreenSession; counted visits start at 1.
  const QString session = visit > 0 ? QStringLiteral("visits") : QStringLiteral("screens");
  // Queued as a step so that it runs after the previous screen has ended and just before the first
  // tap of this one. The name and visit are copied, since the caller's strings are gone by then.
  driver.call(QStringLiteral("screen ") + name, [&monitor, session, name, visit] {
    monitor.beginScreen(session, QGuiApplication::platformName(), name, visit);
  });
  // Called now, but it only queues: its steps land between the begin step above and the way home
  // below. That is why the callers' lambdas may capture locals by reference.
  steps();
  driver.backHome(60000);
  // A soft wait: a home page that keeps changing costs 30 seconds and is then passed over, without
  // ending the session.
  driver.waitForContent(QStringLiteral("homePage"), 30000);
  driver.pause(500);
  // The memory is read once what the screen let go of has gone back to the system: the program
  // gives it back when the user has left it alone a second, and the last of the screen is freed a
  // little after it goes. So: nothing waiting for a second and a half, or five seconds whatever came.
  struct Wait {
    // Both timers stay invalid until the first check, so the time spent on earlier steps is not
    // counted.
    QElapsedTimer since;
    QElapsedTimer quiet;
  };
  // On the heap because the check is stored and called again on later ticks; each call of screen()
  // makes its own, so one visit's times never reach the next.
  auto wait = std::make_shared<Wait>();
  driver.waitUntil(QStringLiteral("memory given back"), [wait] {
    if (!wait->since.isValid()) wait->since.start();
    // Each check that finds memory pending restarts the quiet time. Pending until 1.2 seconds, the
    // wait ends a little after 2.7; pending throughout, it ends a little after 5. A property that
    // was never set reads as false, which leaves the plain second and a half.
    if (!wait->quiet.isValid() || qApp->property("freedMemoryPending").toBool()) wait->quiet.start();
    return wait->quiet.elapsed() > 1500 || wait->since.elapsed() > 5000;
  });
  driver.call(QStringLiteral("end of ") + name, [&monitor] { monitor.endScreen(); });
}

// A page's content waited for, then every list of it gone through.
void goThrough(SessionDriver& driver, const QString& page) {
  // If the content has not settled within kContentMs, the driver gives the wait up and the picture
  // and the scrolling still follow. The picture is named after the page, so a page gone through
  // again in the same run replaces its earlier picture.
  driver.waitForContent(page, kContentMs);
  driver.shot(page);
  driver.scrollLists(page);
}

// The tiles share one object name, so the title, matched whole against the accessible name, picks
// the tile.
void openTile(SessionDriver& driver, const QString& title) {
  driver.click(QStringLiteral("categoryTileCard"), title);
}

// Database: the zones, a zone's people, and one person's month of reports.
void reportDatabase(SessionDriver& driver, bool scrollAll) {
  openTile(driver, QStringLiteral("Database"));
  if (scrollAll) goThrough(driver, QStringLiteral("zoneWidget"));
  // With scrollAll this is a second wait, taken after the scrolling so that the tap meets a list
  // at rest; without it, it is the only wait before the tap.
  driver.waitForContent(QStringLiteral("zoneWidget"), kContentMs);
  driver.tapRow(QStringLiteral("zoneWidget"), kBasra);
  if (scrollAll) goThrough(driver, QStringLiteral("nameWidget"));
  driver.waitForContent(QStringLiteral("nameWidget"), kContentMs);
  // No text given, so the first row of the first filled list is tapped, whoever that is.
  driver.tapRow(QStringLiteral("nameWidget"));
  goThrough(driver, QStringLiteral("databaseDetailsView"));
}

// Survey: the zones, the regions of Basra (20,000 doctors), one region's doctors.
void regionDoctors(SessionDriver& driver, bool scrollAll) {
  openTile(driver, QStringLiteral("Survey"));
  driver.waitForContent(QStringLiteral("surveyDataView"), kContentMs);
  // Scrolled without goThrough because the content has just been waited for; this also means no
  // picture of this page.
  if (scrollAll) driver.scrollLists(QStringLiteral("surveyDataView"));
  driver.tapRow(QStringLiteral("surveyDataView"), kBasra);
  driver.waitForContent(QStringLiteral("surveyRegionView"), kContentMs);
  if (scrollAll) driver.scrollLists(QStringLiteral("surveyRegionView"));
  driver.tapRow(QStringLiteral("surveyRegionView"));
  goThrough(driver, QStringLiteral("newTable"));
}

// Without everyView only the view that the tab opens with is gone through.
void tasks(SessionDriver& driver, bool everyView) {
  openTile(driver, QStringLiteral("ToDo"));
  driver.waitForContent(QStringLiteral("taskAndNotesView"), kContentMs);
  driver.press(QStringLiteral("tabTasks"));
  goThrough(driver, QStringLiteral("tasksPageView"));
  if (!everyView) return;
  // These must equal the labels in the chooser letter for letter: a label that is not found keeps
  // the choose step waiting until its time is up.
  for (const char* view : {"Week", "Schedule", "Timeline Month", "Month"}) {
    driver.choose(QStringLiteral("tasksViewChoice"), QString::fromLatin1(view));
    goThrough(driver, QStringLiteral("tasksPageView"));
  }
  driver.press(QStringLiteral("tabNotes"));
  goThrough(driver, QStringLiteral("notesPageView"));
}

void plans(SessionDriver& driver) {
  openTile(driver, QStringLiteral("Plan"));
  goThrough(driver, QStringLiteral("planStartView2"));
  // Both tabs are looked at under the same page name, so each press is followed by a new content
  // wait, which starts its settling time afresh.
  driver.press(QStringLiteral("planTabTeam"));
  goThrough(driver, QStringLiteral("planStartView2"));
  driver.press(QStringLiteral("planTabMy"));
  goThrough(driver, QStringLiteral("planStartView2"));
}
}  // namespace

void everyScreenSession(SessionDriver& driver, StallMonitor& monitor) {
  signIn(driver, kManager);
  driver.shot(QStringLiteral("screens-home"));
  const auto one = [&](const QString& name, const std::function<void()>& steps) {
    screen(driver, monitor, name, 0, steps);
  };

  one(QStringLiteral("notifications"), [&] {
    driver.click(QStringLiteral("homeBell"));
    goThrough(driver, QStringLiteral("notificationPage"));
  });
  // The services.
  one(QStringLiteral("report_database"), [&] { reportDatabase(driver, true); });
  one(QStringLiteral("survey"), [&] { regionDoctors(driver, true); });
  one(QStringLiteral("plan"), [&] { plans(driver); });
  one(QStringLiteral("needs_requests"), [&] {
    openTile(driver, QStringLiteral("Needs Request"));
    goThrough(driver, QStringLiteral("needsRequestPage"));
  });
  one(QStringLiteral("vacation"), [&] {
    openTile(driver, QStringLiteral("Vacation"));
    goThrough(driver, QStringLiteral("vacationView"));
  });
  one(QStringLiteral("feedback"), [&] {
    openTile(driver, QStringLiteral("Feedback"));
    goThrough(driver, QStringLiteral("feedbackStart"));
    driver.press(QStringLiteral("feedbackTabOwn"));
    goThrough(driver, QStringLiteral("feedbackStart"));
  });
  // The dashboard.
  one(QStringLiteral("analysis"), [&] {
    openTile(driver, QStringLiteral("Analysis"));
    goThrough(driver, QStringLiteral("zoneWidget"));
    driver.tapRow(QStringLiteral("zoneWidget"), kBasra);
    goThrough(driver, QStringLiteral("nameWidget"));
    driver.tapRow(QStringLiteral("nameWidget"));
    goThrough(driver, QStringLiteral("analysisDetailsView"));
    driver.choose(QStringLiteral("analysisTabs"), QStringLiteral("Data"));
    goThrough(driver, QStringLiteral("analysisDetailsView"));
  });
  one(QStringLiteral("msl_hub"), [&] {
    openTile(driver, QStringLiteral("MSL Dashboard"));
    driver.waitForContent(QStringLiteral("mslDashboard"), kContentMs);
    // Pairs the accessible name of a tile with the object name of the page it opens.
    struct Hub {
      const char* tile;
      const char* page;
    };
    for (const Hub& hub :
         {Hub{"Field report", "fieldByNameView"}, Hub{"Training", "trainingDataView"},
          Hub{"Activity", "activityDetailsView"}, Hub{"Assessment", "assessmentDetailsView"}}) {
      driver.click(QStringLiteral("mslTile"), QString::fromLatin1(hub.tile));
      goThrough(driver, QString::fromLatin1(hub.page));
      // The next tile can only be clicked while the dashboard shows, so each round has to end
      // there.
      driver.backTo(QStringLiteral("mslDashboard"));
    }
  });
  one(QStringLiteral("gallery"), [&] {
    openTile(driver, QStringLiteral("Gallery"));
    goThrough(driver, QStringLiteral("galleryByCategories"));
    driver.tapRow(QStringLiteral("galleryByCategories"), QStringLiteral("Antibiotics"));
    goThrough(driver, QStringLiteral("galleryItemView"));
  });
  one(QStringLiteral("todo"), [&] { tasks(driver, true); });
  one(QStringLiteral("invoices"), [&] {
    openTile(driver, QStringLiteral("Drug Store"));
    driver.waitForContent(QStringLiteral("drugStoreHome"), kContentMs);
    driver.click(QStringLiteral("drugStoreTile"), QStringLiteral("Invoices"));
    goThrough(driver, QStringLiteral("invoicesView"));
    // Each page as it comes, then the whole list once it holds eleven.
    for (int page = 1; page <= 10; ++page) {
      driver.press(QStringLiteral("loadMoreInvoices"));
      // The wait below asks only whether the button is visible. Without the pause it could be met
      // at once by the button that was just pressed, before the page had reacted.
      driver.pause(300);
      driver.waitFor(QStringLiteral("loadMoreInvoices"), kContentMs);
      driver.waitForContent(QStringLiteral("invoicesView"), kContentMs);
    }
    goThrough(driver, QStringLiteral("invoicesView"));
  });
  one(QStringLiteral("invoice_check"), [&] {
    openTile(driver, QStringLiteral("Drug Store"));
    driver.waitForContent(QStringLiteral("drugStoreHome"), kContentMs);
    driver.click(QStringLiteral("drugStoreTile"), QStringLiteral("Check Invoice"));
    driver.waitForContent(QStringLiteral("checkInvoiceView"), kContentMs);
    driver.click(QStringLiteral("checkDrugStoreMenu"));
    // The list is searched for inside the opened menu, and the row is tapped only once its text is
    // there, so the names may arrive late.
    driver.tapRow(QStringLiteral("dropdownMenu"), QStringLiteral("مذخر الخليج"));
    driver.type(QStringLiteral("checkInvoiceNumberField"), QStringLiteral("5000"));
    driver.press(QStringLiteral("checkInvoice"));
    driver.waitFor(QStringLiteral("checkVerdict"), kContentMs);
    goThrough(driver, QStringLiteral("checkInvoiceView"));
  });
  one(QStringLiteral("products"), [&] {
    openTile(driver, QStringLiteral("Product"));
    goThrough(driver, QStringLiteral("itemsPage"));
  });
  one(QStringLiteral("family"), [&] {
    openTile(driver, QStringLiteral("Family"));
    goThrough(driver, QStringLiteral("familyPage"));
  });
  one(QStringLiteral("users_management"), [&] {
    openTile(driver, QStringLiteral("Users Management"));
    goThrough(driver, QStringLiteral("usersManagementPage"));
  });
}

void visitsSession(SessionDriver& driver, StallMonitor& monitor) {
  signIn(driver, kManager);
  struct Visited {
    const char* name;
    std::function<void()> steps;
  };
  const Visited visited[] = {
      {"report_database", [&] { reportDatabase(driver, false); }},
      {"region_doctors", [&] { regionDoctors(driver, false); }},
      {"tasks", [&] { tasks(driver, false); }},
      {"plans", [&] { plans(driver); }},
  };
  // The 20 visits of one screen follow each other directly, 80 in all, so that growth from one
  // visit to the next belongs to that screen alone.
  for (const Visited& v : visited)
    for (int visit = 1; visit <= 20; ++visit)
      screen(driver, monitor, QString::fromLatin1(v.name), visit, v.steps);
}
