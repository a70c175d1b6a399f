// The doctor database as the user meets it: the zones and regions, the doctors of a region with
// their row popup, the add form and the update form with the doctor cache's patch.
#include "keyboard.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "control/report/dailyreport_form_con.h"
#include "control/survey/region_list_con.h"
#include "control/survey/survey_detail_view.h"
#include "control/survey/survey_edit_con.h"
#include "control/survey/survey_insert_con.h"
#include "control/survey/survey_region_admin_con.h"
#include "control/survey/survey_view.h"
#include "model/class/app_exception.h"
#include "model/class/drname_for_test.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/function/lookup_caches.h"
#include "view/survey/doctor_form_fields.h"
#include "view/survey/doctor_grid.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
const char* kZones = "/API2/survey/surveyall.php";
const char* kRegions = "/API2/survey/surveyregion.php";
const char* kDoctors = "/API2/survey/surveydetails.php";
const char* kDelete = "/API2/survey/surveydelete.php";
const char* kInsert = "/API2/survey/surveyinsert.php";
const char* kEdit = "/API2/survey/surveyedit.php";
// Used in place of kEdit when the update page is opened with "isEdit" true; it takes fewer fields.
const char* kEditShort = "/API2/survey/surveyedit_from_dailyreport.php";
const char* kNotify = "/API2/notification/send_notfication.php";
const QByteArray kSuccess = R"({"status":"success"})";
// The zone of the signed-in user in every fixture here, and so the zone whose doctors give the row
// popup.
const QString kBasra = QStringLiteral("البصرة");

// Builds one doctor as the JSON object the backend would send. The three texts go in with a single
// arg() call, so a "%" sign inside one of them is not taken for a place marker by the next. They
// are not escaped: a quote or backslash in a name would break the JSON.
QByteArray doctorRow(int id, const char* name, const char* zone, const char* notes = "No Notes") {
  return QStringLiteral(
             R"({"survey_id":%1,"survey_name":"%2","survey_class":"A+","survey_speciality":"Cardiology",)"
             R"("survey_pharmacy":"صيدلية الشفاء","survey_region":"العشار","survey_zone":"%3",)"
             R"("survey_day":"Morning","survey_off":"الجمعة","survey_prescribed":"Loyal",)"
             R"("survey_notes":"%4","survey_creation":"2026-11-02 09:30:00"})")
      .arg(id)
      .arg(QString::fromUtf8(name), QString::fromUtf8(zone), QString::fromUtf8(notes))
      .toUtf8();
}

// The order and the zones matter to the tests: rows 0 and 2 lie in the user's zone and row 1 does
// not, the names are not in sorted order, and row 1 alone has notes of its own.
const QByteArray kDoctorList = QByteArray(R"({"status":"success","data":[)") +
                               doctorRow(301, "Omar Khalid", "البصرة") + "," +
                               doctorRow(302, "د. زينب كاظم", "ميسان", "Prefers mornings") + "," +
                               doctorRow(303, "Ali Hassan", "البصرة") + "]}";

// Mixes Arabic and Latin names, and "Ashar North" has capitals, so the tests can tell a search
// that ignores letter case from one that counts it. The tile tests rely on this order too.
const QByteArray kRegionList =
    R"({"status":"success","data":[{"survey_region":"العشار"},{"survey_region":"Ashar North"},{"survey_region":"Zubair"}]})";

// Scripts a good answer for each survey address, so a test overrides just the one reply it is
// about. The tests either open pages and drive their widgets, or take a page's controller and
// await its methods, then read the recorded requests, the stack and the notices.
struct Survey : ScreenFixture {
  explicit Survey(const QString& rule = "0", const QStringList& pages = {})
      : ScreenFixture(options(rule, pages)) {
    backend.script(kRegions, ScriptedReply::json(kRegionList));
    backend.script(kDoctors, ScriptedReply::json(kDoctorList));
    backend.script(kDelete, ScriptedReply::json(kSuccess));
    backend.script(kInsert, ScriptedReply::json(kSuccess));
    backend.script(kEdit, ScriptedReply::json(kSuccess));
    backend.script(kEditShort, ScriptedReply::json(kSuccess));
    backend.script(kNotify, ScriptedReply::json(kSuccess));
    backend.script(kZones,
                   ScriptedReply::json(
                       R"({"status":"success","data":[{"survey_zone":"البصرة"},{"survey_zone":"ميسان"}]})"));
  }
  // Static because the constructor calls it to build the argument of the base class, before any
  // member of the fixture exists.
  static Options options(const QString& rule, const QStringList& pages) {
    Options options;
    // The name ends up in the notification texts, the zone goes out with the region request and
    // limits the row popup, and the rule is the user's role.
    options.session = {{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", rule}};
    options.pages = pages;
    return options;
  }
  template <class W = QWidget>
  W* named(const QString& name) {
    W* widget = find<W>(name);
    if (!widget) qWarning() << "no widget" << name << "on" << router().stackNames();
    return widget;
  }
  // Null while the page shows no grid, which the waits below make use of. Look it up again after a
  // reload instead of keeping the pointer.
  DoctorGrid* grid() { return find<DoctorGrid>("doctorGrid"); }
  // The same box that fetchDrAndStoreInBox() fills and the update form patches, so a test can
  // prepare the doctor cache or look into it directly.
  platform::Box* doctorBox() { return host().registry().find<MyService>()->boxStore()->openBox("MyBox"); }
  // Despite its name it accepts a match in the title or in the text of a notice. The whole string
  // has to be equal; a part of it does not count.
  bool toldTitle(const QString& title) {
    for (const platform::Notice& notice : probe->told())
      if (notice.title == title || notice.text == title) return true;
    return false;
  }
  // Opens the doctors of a region and waits for them.
  void openTable() {
    // The wait tests the controller first, since there is none until the page is built, then the
    // end of loading, then the grid that shows the result.
    open("/table", QVariantMap{{"survey_region", "العشار"}});
    QTRY_VERIFY(controller<SurveyDetailView>() && !controller<SurveyDetailView>()->isLoading && grid());
  }
  // Item views take mouse events on their viewport, and visualRect() gives its rectangle in
  // viewport coordinates, so the click goes there and not to the view itself.
  void clickRow(QAbstractItemView* view, int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The insertion overwrites the selection, so the old text is replaced in a single edit. This
  // serves Arabic and Latin text alike.
  void typeInto(QLineEdit* editor, const QString& text) {
    editor->setFocus();
    editor->selectAll();
    editor->insert(text);
  }
  // Setting the item and sending the signal together stand for a user's choice: the menu shows the
  // item and whoever listens to itemChosen hears of it.
  static void choose(CustomDropMenu* menu, const QString& item) {
    menu->setSelectedItem(item);
    emit menu->itemChosen(item);
  }
};

// Passes null on: a field that was not found, or one whose editor is not a single-line one, gives
// null instead of a crash here.
QLineEdit* lineOf(CustomTextFormField* field) {
  return field ? qobject_cast<QLineEdit*>(field->editor()) : nullptr;
}
}  // namespace

class TestSurvey : public QObject {
  Q_OBJECT
 private slots:
  void tileChoosesEntryByRole_data();
  void tileChoosesEntryByRole();
  void zonesOpenTheirRegions();
  void regionFilter_data();
  void regionFilter();
  void keyboardOpensARegion();
  void tilesInTheReadingOrder_data();
  void tilesInTheReadingOrder();
  void failedRegionListShowsItsFailure();
  void doctorsOfARegion();
  void popupOnlyForOwnZone();
  void rowActionAfterSorting();
  void deletionReloads();
  void failedDeletionKeepsTheGrid();
  void failedLoadEndsTheWaiting();
  void emptyAddFormIsRefused();
  void addSendsTheDoctor();
  void failedAddIsTold_data();
  void failedAddIsTold();
  void failedRegionsKeepTheRegionRequired();
  void regionOptionsCountLetterCase();
  void failedUpdateIsTold_data();
  void failedUpdateIsTold();
  void fullUpdatePatchesTheCache();
  void updateFormShowsItsHints();
  void shortUpdateOfAnUncachedDoctor();
  void statusesHelp();
  void reportFormLinks();
};

// Role "2" starts from the list of all zones, while "0" and "1" both start from the regions of
// their own zone.
void TestSurvey::tileChoosesEntryByRole_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("route");
  QTest::newRow("company-wide") << "2"
                                << "/survey";
  QTest::newRow("representative") << "0"
                                  << "/SurveyRegionAdminView";
  QTest::newRow("leader") << "1"
                          << "/SurveyRegionAdminView";
}

void TestSurvey::tileChoosesEntryByRole() {
  QFETCH(QString, rule);
  QFETCH(QString, route);
  Survey s(rule);
  s.openAlone(route);
  // The stack holding just this route shows that the page neither sent the user elsewhere nor
  // opened on top of another page.
  QCOMPARE(s.router().stackNames(), QStringList{route});
  if (rule == "2") {
    QTRY_VERIFY(s.controller<SurveyView>()->statusRequest == StatusRequest::success);
    // The zone list is asked for without a zone or a user; the region list below is asked for with
    // the zone of the session.
    QCOMPARE(s.backend.requestsTo(kZones).first().fieldNames(), QStringList{"dbName"});
  } else {
    QTRY_COMPARE(s.backend.count(kRegions), 1);
    QCOMPARE(s.backend.requestsTo(kRegions).first().field("zone"), kBasra);
  }
  // The back gesture goes home.
  s.router().backGesture();
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/home"});
}

void TestSurvey::zonesOpenTheirRegions() {
  Survey s("2");
  s.openAlone("/survey");
  // -1 stands for "no list yet", which keeps the time before the answer apart from a list that
  // came back empty. The pointer is taken after the wait, when the list is sure to exist.
  QTRY_COMPARE(
      s.find<QAbstractItemView>("zoneList") ? s.find<QAbstractItemView>("zoneList")->model()->rowCount() : -1,
      2);
  auto* list = s.find<QAbstractItemView>("zoneList");
  QVERIFY(!s.find("regionSearch"));
  // Row 1 is ميسان and not the user's own zone, so the request checked below must have taken its
  // zone from the clicked row.
  s.clickRow(list, 1, 0);
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/survey", "/surveybyregion"}));
  QTRY_COMPARE(s.backend.count(kRegions), 1);
  QCOMPARE(s.backend.requestsTo(kRegions).first().field("zone"), QStringLiteral("ميسان"));
  QVERIFY(s.find("regionSearch"));
}

void TestSurvey::regionFilter_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("capitals") << "ASHAR" << QStringList{"Ashar North"};
  // The typed letters begin after the article in العشار, so the search has to look inside the name
  // and not just at its start.
  QTest::newRow("Arabic") << "عشا" << QStringList{"العشار"};
  QTest::newRow("nothing matches") << "Karbala" << QStringList();
  QTest::newRow("cleared") << "" << QStringList{"العشار", "Ashar North", "Zubair"};
}

void TestSurvey::regionFilter() {
  QFETCH(QString, typed);
  QFETCH(QStringList, shown);
  Survey s;
  s.openAlone("/SurveyRegionAdminView");
  auto* c = s.controller<SurveyRegionAdminCon>();
  QTRY_VERIFY(c->statusRequest == StatusRequest::success);
  QLineEdit* search = lineOf(s.find<CustomTextFormField>("regionSearch"));
  QVERIFY(search);
  // Every row starts from an already narrowed list. A search that looked through its last result
  // instead of the full list would find nothing for "ASHAR" after "zub" has left Zubair alone, and
  // the "cleared" row would have nothing to restore.
  s.typeInto(search, QStringLiteral("zub"));
  s.typeInto(search, typed);
  if (typed.isEmpty()) search->clear();
  QStringList regions;
  // as_const keeps the range-for from detaching, and so copying, the shared list.
  for (const QJsonObject& row : std::as_const(c->filteredData)) regions << RegionListCon::regionOf(row);
  QCOMPARE(regions, shown);
  // An empty match is an empty list, not a failure.
  QVERIFY(c->statusRequest == StatusRequest::success);
  QTRY_VERIFY(s.find("regionTiles"));
  // The tiles must show what the controller holds, so the view's own row count is checked next to
  // the controller's list.
  QCOMPARE(s.find<QAbstractItemView>("regionTiles")->model()->rowCount(), shown.size());
  // One request in all: the search works on the loaded list and asks the backend for nothing.
  QCOMPARE(s.backend.count(kRegions), 1);
}

void TestSurvey::keyboardOpensARegion() {
  Survey s;
  s.openAlone("/SurveyRegionAdminView");
  QTRY_COMPARE(s.find<QAbstractItemView>("regionTiles")
                   ? s.find<QAbstractItemView>("regionTiles")->model()->rowCount()
                   : -1,
               3);
  auto* tiles = s.find<QAbstractItemView>("regionTiles");
  tiles->setFocus();
  // Right moves from the first tile to the second, "Ashar North". Opening that one shows that
  // Return acts on the current tile and not on the first.
  QTest::keyClick(tiles, Qt::Key_Right);
  QTest::keyClick(tiles, Qt::Key_Return);
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/SurveyRegionAdminView", "/table"}));
  QCOMPARE(s.controller<SurveyDetailView>()->surveyRegion, QStringLiteral("Ashar North"));
}

void TestSurvey::tilesInTheReadingOrder_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("opened");
  QTest::newRow("as loaded") << ""
                             << "العشار";
  // Of the three names just "Zubair" has a "z", so one tile is left and it is also the one that
  // Enter must open.
  QTest::newRow("narrowed by the search") << "z"
                                          << "Zubair";
}

// The keyboard reaches the region tiles between the search field and the add button, both ways,
// as loaded and after a search built them again; Enter then opens the current region's doctors.
void TestSurvey::tilesInTheReadingOrder() {
  QFETCH(QString, typed);
  QFETCH(QString, opened);
  Survey s;
  s.openAlone("/SurveyRegionAdminView");
  QTRY_VERIFY(s.find<QAbstractItemView>("regionTiles") &&
              s.find<QAbstractItemView>("regionTiles")->model()->rowCount() == 3);
  QWidget* window = &s.app->window();
  // Qt gives keyboard focus only within the active window, so without this the focus checks below
  // would have nothing to read.
  QVERIFY(activate(window));
  QLineEdit* search = lineOf(s.find<CustomTextFormField>("regionSearch"));
  search->setFocus();
  if (!typed.isEmpty()) {
    // Real key events go to the window and reach whichever field has the focus, here the search
    // field.
    type(window, typed);
    QTRY_COMPARE(s.find<QAbstractItemView>("regionTiles")->model()->rowCount(), 1);
  }
  // Taken after the search, because the search may have built the tiles anew and an earlier
  // pointer could be stale.
  QWidget* tiles = s.find<QAbstractItemView>("regionTiles");
  QWidget* add = s.find("addDoctorButton");
  press(window, Qt::Key_Tab);
  QCOMPARE(focused(), tiles);
  press(window, Qt::Key_Tab);
  QCOMPARE(focused(), add);
  press(window, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), tiles);
  press(window, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), search);
  // The focus is back in the search field after the two steps backwards, so one more Tab is needed
  // before Return can act on a tile.
  press(window, Qt::Key_Tab);
  press(window, Qt::Key_Return);
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/SurveyRegionAdminView", "/table"}));
  QCOMPARE(s.controller<SurveyDetailView>()->surveyRegion, opened);
}

void TestSurvey::failedRegionListShowsItsFailure() {
  Survey s;
  // A later script() for the same address takes the place of the good answer set up by the
  // fixture, so it has to come before the page is opened.
  s.backend.script(kRegions, ScriptedReply::json(R"({"status":"fail","data":[]})"));
  s.openAlone("/SurveyRegionAdminView");
  QTRY_VERIFY(s.controller<SurveyRegionAdminCon>()->statusRequest == StatusRequest::fail);
  // The search still works on the empty list.
  QVERIFY(s.find("regionSearch"));
}

void TestSurvey::doctorsOfARegion() {
  Survey s;
  s.openTable();
  // The doctors are asked for by region alone; no zone is sent, which is why the list can hold
  // doctors of other zones.
  QCOMPARE(s.backend.requestsTo(kDoctors).first().fieldNames(), (QStringList{"dbName", "region"}));
  QCOMPARE(s.backend.requestsTo(kDoctors).first().field("region"), QStringLiteral("العشار"));
  platform::DataGrid* grid = s.grid()->grid();
  QCOMPARE(grid->model()->rowCount(), 3);
  QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Dr Name"));
  QCOMPARE(grid->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Dr's Status"));
  QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("د. زينب كاظم"));
  // Row 1 is the one doctor whose notes differ from the default, so this also proves that column 9
  // is filled from the notes.
  QCOMPARE(grid->model()->index(1, 9).data().toString(), QStringLiteral("Prefers mornings"));
  QVERIFY(s.find("addDoctorButton"));
}

void TestSurvey::popupOnlyForOwnZone() {
  Survey s;
  s.openTable();
  const SurveyDetailView* c = s.controller<SurveyDetailView>();
  // Doctor 1 belongs to ميسان while the user belongs to البصرة, so no menu is made and null comes
  // back. Doctor 0 is in the user's zone and gets one.
  QVERIFY(!s.grid()->openRowMenu(c->surveyDataTable.doctor(1), QPoint()));
  QMenu* menu = s.grid()->openRowMenu(c->surveyDataTable.doctor(0), QPoint());
  QVERIFY(menu);
  QStringList entries;
  // The number carried by each action is checked along with its text, so renumbering the entries
  // would show here.
  for (QAction* action : menu->actions()) entries << action->text() + "=" + action->data().toString();
  QCOMPARE(entries, (QStringList{"Edit=1", "Analysis=2", "Delete=3"}));
  menu->close();
}

void TestSurvey::rowActionAfterSorting() {
  // The two target routes are given as extra pages, so the move is recorded in `opened` together
  // with its arguments.
  Survey s("0", {"/surveyedit", "/DrAnalysisView"});
  s.openTable();
  platform::DataGrid* grid = s.grid()->grid();
  grid->sortByColumn(0, Qt::AscendingOrder);  // Ali Hassan, Omar Khalid, زينب
  // After sorting, the first row is doctor 303, while index 0 of the loaded list is still 301. An
  // action that used the row number on the loaded list would open the wrong doctor.
  QCOMPARE(grid->recordAt(0).value<SurveyModel>().idText(), QStringLiteral("303"));
  s.clickRow(grid->frozenView(), 0, 0);
  QMenu* menu = nullptr;
  // The menu opens in answer to the click, so each try looks it up again and stores it; the &&
  // keeps a null from being asked whether it is visible.
  QTRY_VERIFY((menu = s.grid()->findChild<QMenu*>("doctorRowMenu")) && menu->isVisible());
  menu->findChild<QAction*>("rowAnalysis")->trigger();
  menu->close();
  QTRY_COMPARE(s.opened.size(), 1);
  QCOMPARE(s.opened.last().first, QStringLiteral("/DrAnalysisView"));
  QCOMPARE(s.opened.last().second.toMap(), (QVariantMap{{"drid", "303"}, {"name", "Ali Hassan"}}));
}

void TestSurvey::deletionReloads() {
  Survey s;
  s.openTable();
  // Drops the recorded requests but keeps the scripted replies: the deletion below still gets its
  // success, and the count of list requests starts at zero.
  s.backend.clear();
  // The second answer holds one doctor instead of three, so the row count at the end tells a
  // reloaded grid from the old one.
  s.backend.script(kDoctors, ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                                 doctorRow(303, "Ali Hassan", "البصرة") + "]}"));
  SurveyDetailView* c = s.controller<SurveyDetailView>();
  // The answer has to be queued before the action is triggered, because the confirmation asks for
  // it as soon as it comes up.
  s.host().feedback().answerNext(0);  // "Yes"
  QMenu* menu = s.grid()->openRowMenu(c->surveyDataTable.doctor(0), QPoint());
  menu->findChild<QAction*>("rowDelete")->trigger();
  // The order of the two waits matters: isLoading may still be false from the first load, so the
  // new request is waited for before the end of loading.
  QTRY_COMPARE(s.backend.count(kDoctors), 1);
  QTRY_VERIFY(!c->isLoading);
  QCOMPARE(s.backend.requestsTo(kDelete).first().field("id"), QStringLiteral("301"));
  QVERIFY(s.toldTitle("Are you sure to delete Omar Khalid from survey?"));
  QVERIFY(s.toldTitle("The selection has been deleted"));
  QTRY_COMPARE(s.grid()->grid()->model()->rowCount(), 1);
}

void TestSurvey::failedDeletionKeepsTheGrid() {
  Survey s;
  s.openTable();
  s.backend.script(kDelete, ScriptedReply::json(R"({"status":"fail"})"));
  s.backend.clear();
  SurveyDetailView* c = s.controller<SurveyDetailView>();
  // Called on the controller with an id, so the row menu plays no part and the check is about the
  // backend's refusal alone.
  await(c->deletSurvey("301"));
  QVERIFY(!c->isLoading);
  // A refused deletion must not load the list again; the three rows already there stay.
  QCOMPARE(s.backend.count(kDoctors), 0);
  QVERIFY(s.toldTitle("There is an error, please try again"));
  QTRY_VERIFY(s.grid());
  QCOMPARE(s.grid()->grid()->model()->rowCount(), 3);
}

void TestSurvey::failedLoadEndsTheWaiting() {
  Survey s;
  s.backend.script(kDoctors, ScriptedReply::json("not json", 500));
  s.open("/table", QVariantMap{{"survey_region", "العشار"}});
  // Waits for the request as well as the controller, so the check of isLoading below speaks of a
  // load that has really started.
  QTRY_VERIFY(s.controller<SurveyDetailView>() && s.backend.count(kDoctors) == 1);
  QTRY_VERIFY(!s.controller<SurveyDetailView>()->isLoading);
  QTRY_VERIFY(s.grid());
  // A failed load leaves an empty grid in place of the waiting sign, so the page stays usable.
  QCOMPARE(s.grid()->grid()->model()->rowCount(), 0);
  QVERIFY(!s.find("doctorsLoading"));
}

void TestSurvey::emptyAddFormIsRefused() {
  Survey s;
  s.open("/surveyinsertview");
  auto* c = s.controller<SurveyInsertCon>();
  QTRY_VERIFY(c && !c->regionsLoading);
  await(c->addSurvey());
  QVERIFY(s.toldTitle("You have forgotten some requirements."));
  QCOMPARE(s.backend.count(kInsert), 0);
  // The message under each of the ten fields, in the form's order: the text checks and the choice
  // checks differ in their capitals, and the notes are optional.
  const auto messageUnder = [&s](const QString& name) -> QString {
    // The form mixes three kinds of control that keep their message in different places: text
    // fields, choice lists and the region with a label of its own. An unknown name gives a text
    // that equals no expected message, so a renamed field fails and is named.
    if (auto* text = s.find<CustomTextFormField>(name)) return text->errorText().value_or(QString());
    if (auto* choice = s.find<platform::SearchableDropdownBase>(name)) return choice->errorText();
    if (name == QLatin1String("region")) return s.find<QLabel>("regionError")->text();
    return QStringLiteral("(no field %1)").arg(name);
  };
  const QList<QPair<QString, QString>> expected{
      {"doctorName", "This is required"},       {"doctorClass", "This Is Required"},
      {"doctorSpeciality", "This Is Required"}, {"doctorPharmacy", "This is required"},
      {"region", "This is required"},           {"doctorZone", "This Is Required"},
      {"doctorClinicTime", "This Is Required"}, {"doctorDayOff", "This is required"},
      {"doctorStatus", "This is required"},     {"doctorNotes", ""},
  };
  // The field's name is compared together with its message so that a mismatch tells which of the
  // ten fields it is about.
  for (const auto& [name, message] : expected)
    QCOMPARE(std::make_pair(name, messageUnder(name)), std::make_pair(name, message));
}

void TestSurvey::addSendsTheDoctor() {
  Survey s;
  s.open("/surveyinsertview");
  auto* c = s.controller<SurveyInsertCon>();
  QTRY_VERIFY(c && !c->regionsLoading && s.find("regionEditor"));
  QCOMPARE(s.backend.requestsTo(kRegions).first().field("zone"), kBasra);
  s.typeInto(lineOf(s.find<CustomTextFormField>("doctorName")), QStringLiteral("د. زينب كاظم"));
  Survey::choose(s.find<CustomDropMenu>("doctorClass"), "A+");
  Survey::choose(s.find<CustomDropMenu>("doctorSpeciality"), "Pediatrics");
  s.typeInto(lineOf(s.find<CustomTextFormField>("doctorPharmacy")), QStringLiteral("صيدلية الرازي"));
  // Not among the regions the backend offers: the field takes free text, and the request below
  // must carry it as typed.
  s.typeInto(s.find<platform::AutocompleteField>("regionEditor")->editor(), QStringLiteral("Typed Region"));
  // Differs from the user's own zone, so the request and the notification can be seen to use the
  // doctor's zone.
  Survey::choose(s.find<CustomDropMenu>("doctorZone"), QStringLiteral("ميسان"));
  Survey::choose(s.find<CustomDropMenu>("doctorClinicTime"), "Morning");
  auto* off = s.find<CustomDropMenuMulti>("doctorDayOff");
  off->setSelectedItems({QStringLiteral("الجمعة"), QStringLiteral("السبت")});
  emit off->selectionChanged(off->selectedItems());
  Survey::choose(s.find<CustomDropMenu>("doctorStatus"), "Loyal");
  // Forgets the requests made while the page opened; the counts below then belong to the adding
  // alone.
  s.backend.clear();
  // Enter in the last field adds, as the button does.
  QTest::keyClick(s.find<CustomTextFormField>("doctorNotes")->editor(), Qt::Key_Return);
  QTRY_COMPARE(s.backend.count(kInsert), 1);
  const RecordedRequest sent = s.backend.requestsTo(kInsert).first();
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "drname", "clas", "speciality", "pharmacy", "region",
                                           "zone", "day", "off", "prescribed", "notes"}));
  QCOMPARE(sent.field("drname"), QStringLiteral("د. زينب كاظم"));
  QCOMPARE(sent.field("clas"), QStringLiteral("A+"));
  QCOMPARE(sent.field("region"), QStringLiteral("Typed Region"));
  // Several days off travel as one text joined by a comma and a space, in the order they were
  // chosen.
  QCOMPARE(sent.field("off"), QStringLiteral("الجمعة, السبت"));
  // Notes left empty are still sent as an empty field, not left out.
  QCOMPARE(sent.field("notes"), QString(""));
  QTRY_VERIFY(!s.router().stackNames().contains("/surveyinsertview"));
  QVERIFY(s.toldTitle("The information has been updated"));
  // The notification is a request of its own after the insertion, so it gets its own wait.
  QTRY_COMPARE(s.backend.count(kNotify), 1);
  const RecordedRequest notice = s.backend.requestsTo(kNotify).first();
  QCOMPARE(notice.field("title"), QStringLiteral("New Doctor Added"));
  QCOMPARE(notice.field("body"), QStringLiteral("New Doctor Added to Survey by Sara Ali"));
  QCOMPARE(notice.field("content"),
           QStringLiteral(
               "د. زينب كاظم has been added to the ميسان zone in Typed Region region. For more details, "
               "please visit the doctor location within the zone"));
}

void TestSurvey::failedAddIsTold_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("told");
  // The body says success while the HTTP status is 500; the status must win.
  QTest::newRow("HTTP error") << 500 << QByteArray(kSuccess) << "There is an error, please try again";
  QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "There is an error, please try again";
  // A well-formed refusal is told in the same words as a form that was not filled in, unlike the
  // two failures above.
  QTest::newRow("refused") << 200 << QByteArray(R"({"status":"fail"})")
                           << "You have forgotten some requirements.";
}

void TestSurvey::failedAddIsTold() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, told);
  Survey s;
  s.backend.script(kInsert, ScriptedReply::json(body, status));
  s.open("/surveyinsertview");
  auto* c = s.controller<SurveyInsertCon>();
  QTRY_VERIFY(c && !c->regionsLoading);
  // Valid as far as the form can tell.
  c->drname.setText("x");
  c->pharmacy.setText("y");
  c->region.setText("z");
  for (const char* name :
       {"doctorClass", "doctorSpeciality", "doctorZone", "doctorClinicTime", "doctorStatus"}) {
    // Any chosen item satisfies the required check, so one letter serves all five lists.
    Survey::choose(s.find<CustomDropMenu>(name), QStringLiteral("A"));
  }
  auto* off = s.find<CustomDropMenuMulti>("doctorDayOff");
  off->setSelectedItems({QStringLiteral("الجمعة")});
  platform::AsyncButton* add = s.find<platform::AsyncButton>("addDoctor");
  add->click();
  QTRY_COMPARE(add->state(), platform::AsyncButton::State::Error);
  QVERIFY(s.toldTitle(told));
  // The page stays open after a failure so the user can try again, and nobody is notified of a
  // doctor that was not added.
  QVERIFY(s.router().stackNames().contains("/surveyinsertview"));
  QCOMPARE(s.backend.count(kNotify), 0);
}

void TestSurvey::failedRegionsKeepTheRegionRequired() {
  Survey s;
  s.backend.script(kRegions, ScriptedReply::json("", 500));
  s.open("/surveyinsertview");
  auto* c = s.controller<SurveyInsertCon>();
  QTRY_VERIFY(c && s.backend.count(kRegions) == 1);
  // Comes after the wait for the request: a false flag before the request was made would say
  // nothing about how the failure ended.
  QTRY_VERIFY(!c->regionsLoading);
  QVERIFY(c->regions.isEmpty());
  // Even with no regions to offer, the editor takes the place of the waiting sign, so a region can
  // still be typed.
  QVERIFY(s.find("regionEditor"));
  QVERIFY(!s.find("regionLoading"));
  auto* field = s.find<RegionField>("regionField");
  // Still required though the list is empty; the typed "Zubair" then passes without being an
  // offered region.
  QVERIFY(!field->validate());
  c->region.setText("Zubair");
  QVERIFY(field->validate());
}

void TestSurvey::regionOptionsCountLetterCase() {
  Survey s;
  s.open("/surveyinsertview");
  QTRY_VERIFY(s.find("regionEditor"));
  auto* field = s.find<platform::AutocompleteField>("regionEditor");
  // A missing list and a closed one both count as "nothing offered", so the tests need not know
  // how the field hides its suggestions.
  const auto offered = [&] {
    QStringList names;
    platform::ItemListView* list = field->suggestionList();
    if (!list || !field->suggestionsOpen()) return names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
      names << list->model()->index(row, 0).data().toString();
    return names;
  };
  s.typeInto(field->editor(), QStringLiteral("Ashar"));
  QTRY_COMPARE(offered(), QStringList{"Ashar North"});
  s.typeInto(field->editor(), QStringLiteral("ashar"));
  // Letter case counts here: "ashar" does not offer "Ashar North", whereas the search on the
  // region page finds it for "ASHAR". One name was on offer just before, so the empty result is a
  // real change.
  QTRY_COMPARE(offered(), QStringList());
}

void TestSurvey::failedUpdateIsTold_data() {
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QString>("told");
  QTest::newRow("unreachable") << "offline"
                               << "No Internet";
  QTest::newRow("HTTP error") << "500"
                              << "There is an error, please try again";
  QTest::newRow("refused") << "fail"
                           << "There is an error, please try again";
}

void TestSurvey::failedUpdateIsTold() {
  QFETCH(QString, failure);
  QFETCH(QString, told);
  Survey s;
  // "isEdit" selects the short form, whose update goes to kEditShort; that is the address the
  // failures below are scripted for.
  s.open("/surveyedit", QVariantMap{{"isEdit", true},
                                    {"id", "77"},
                                    {"name", "Hassan Ali"},
                                    {"clas", "B+"},
                                    {"speciality", "Cardiology"},
                                    {"pharmacy", "Al-Shifa"},
                                    {"region", "Zubair"},
                                    {"zone", "البصرة"}});
  auto* c = s.controller<SurveyEditCon>();
  // The page must have its regions before the failure is set up, since stopping the backend
  // earlier would break the region request instead of the update.
  QTRY_VERIFY(c && !c->regionsLoading && s.find("updateDoctor"));
  if (failure == "offline")
    s.backend.stopListening();
  else if (failure == "500")
    s.backend.script(kEditShort, ScriptedReply::json(kSuccess, 500));
  else
    s.backend.script(kEditShort, ScriptedReply::json(R"({"status":"fail"})"));
  platform::AsyncButton* update = s.find<platform::AsyncButton>("updateDoctor");
  update->click();
  QTRY_COMPARE(update->state(), platform::AsyncButton::State::Error);
  QVERIFY(s.toldTitle(told));
  QVERIFY(s.router().stackNames().contains("/surveyedit"));
  // What the user had in the form is kept for another try.
  QCOMPARE(c->drname.text(), QStringLiteral("Hassan Ali"));
  QCOMPARE(s.backend.count(kNotify), 0);
}

void TestSurvey::fullUpdatePatchesTheCache() {
  Survey s("0", {"/DrAnalysisView"});
  // The cache as the doctor loader fills it for this session.
  s.backend.script("/API2/report/drname.php",
                   ScriptedReply::json(
                       QByteArray(R"({"status":"success","data":[)") + doctorRow(300, "old", "البصرة") + "," +
                       doctorRow(301, "old", "البصرة") + "," + doctorRow(302, "old", "البصرة") + "]}"));
  // The cache now holds doctors 300, 301 and 302, all named "old", in that order. The grid's own
  // list calls 301 "Omar Khalid", so a patched entry can be told from an untouched one.
  await(fetchDrAndStoreInBox(s.host()));
  platform::Box* box = s.doctorBox();
  QCOMPARE(box->size(), 3);
  // Kept for the end: the patch must change the entry under its present key and not remove it and
  // add another.
  const QList<platform::BoxKey> keys = box->keys();
  s.openTable();
  SurveyDetailView* table = s.controller<SurveyDetailView>();
  s.backend.clear();
  QMenu* menu = s.grid()->openRowMenu(table->surveyDataTable.doctor(0), QPoint());
  menu->findChild<QAction*>("rowEdit")->trigger();
  QTRY_VERIFY(s.controller<SurveyEditCon>() && s.find("updateDoctor"));
  auto* c = s.controller<SurveyEditCon>();
  QTRY_VERIFY(!c->regionsLoading);
  QCOMPARE(c->drname.text(), QStringLiteral("Omar Khalid"));
  QCOMPARE(s.find<CustomDropMenu>("doctorClass")->selectedItem(), QVariant("A+"));
  // The status starts unchosen whatever the doctor's.
  QVERIFY(!s.find<CustomDropMenu>("doctorStatus")->selectedItem().isValid());
  // With no status chosen the update is refused before a request is made. The warning then has to
  // be closed before the form can be used again.
  await(c->updatSurvey());
  QVERIFY(s.toldTitle("Attention !!"));
  QCOMPARE(s.backend.count(kEdit), 0);
  QVERIFY(s.dialog());
  s.router().back();  // the user closes the warning
  QTRY_VERIFY(!s.dialog());
  Survey::choose(s.find<CustomDropMenu>("doctorStatus"), "Trial");
  c->drname.setText(QStringLiteral("د. عمر خالد"));
  await(c->updatSurvey());
  const RecordedRequest sent = s.backend.requestsTo(kEdit).first();
  // The full form sends the id last, while the short form sends it right after the database name.
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "drname", "clas", "speciality", "pharmacy", "region",
                                           "zone", "day", "off", "prescribed", "notes", "id"}));
  QCOMPARE(sent.field("id"), QStringLiteral("301"));
  QCOMPARE(sent.field("clas"), QStringLiteral("A+"));
  QCOMPARE(sent.field("prescribed"), QStringLiteral("Trial"));
  // The days off were not touched, so they come from the row that opened the form.
  QCOMPARE(sent.field("off"), QStringLiteral("الجمعة"));
  // The page closed with "done": the grid loads again.
  QTRY_VERIFY(!s.router().stackNames().contains("/surveyedit"));
  QVERIFY(s.router().stackNames().contains("/table"));
  // The requests were cleared after the first load, so a count of one is exactly the reload that
  // follows the closing of the form.
  QTRY_COMPARE(s.backend.count(kDoctors), 1);
  QVERIFY(s.toldTitle("The information has been updated"));
  QCOMPARE(box->keys(), keys);
  const QList<DrnameForTest> cached = box->valuesAs<DrnameForTest>();
  // Index 1 is doctor 301. It takes the new name, while its neighbours 300 and 302 keep "old", so
  // the right entry was found by id and not by position.
  QCOMPARE(cached[1].surveyId, std::optional<QString>("301"));
  QCOMPARE(cached[1].surveyName, std::optional<QString>("د. عمر خالد"));
  QCOMPARE(cached[1].surveyClass, std::optional<QString>("A+"));
  QCOMPARE(cached[0].surveyName, std::optional<QString>("old"));
  QCOMPARE(cached[2].surveyName, std::optional<QString>("old"));
  QTRY_COMPARE(s.backend.count(kNotify), 1);
  QCOMPARE(s.backend.requestsTo(kNotify).first().field("body"),
           QStringLiteral("Update Doctor information by Sara Ali"));
}

// The update form's choices say what they hold while empty: the days off by their own name.
void TestSurvey::updateFormShowsItsHints() {
  Survey s;
  // Leaving out "isEdit" gives the full form, and the empty "off" leaves the days unchosen so that
  // the hint is visible.
  s.open("/surveyedit", QVariantMap{{"id", "77"}, {"name", "Hassan Ali"}, {"zone", "البصرة"}, {"off", ""}});
  QTRY_VERIFY(s.controller<SurveyEditCon>() && s.find("doctorDayOff"));
  const auto placeholder = [&s](const char* name) {
    // Looks at direct children only, so a line edit nested deeper inside the control is not taken
    // for the field itself.
    auto* field = s.find(name)->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return field ? field->placeholderText() : QStringLiteral("(no field)");
  };
  QCOMPARE(placeholder("doctorDayOff"), QStringLiteral("Day off"));
  QCOMPARE(placeholder("doctorClinicTime"), QStringLiteral("Clinic Time"));
  QCOMPARE(placeholder("doctorStatus"), QStringLiteral("Choose from list"));
}

void TestSurvey::shortUpdateOfAnUncachedDoctor() {
  Survey s;
  // Doctor 77 is then in no cache entry, and the patch after the update has nothing to change.
  s.doctorBox()->clear();
  s.open("/surveyedit", QVariantMap{{"isEdit", true},
                                    {"id", "77"},
                                    {"name", "Hassan Ali"},
                                    {"clas", "B+"},
                                    {"speciality", "Cardiology"},
                                    {"pharmacy", "Al-Shifa"},
                                    {"region", "Zubair"},
                                    {"zone", "البصرة"}});
  auto* c = s.controller<SurveyEditCon>();
  QTRY_VERIFY(c && !c->regionsLoading && s.find("updateDoctor"));
  QVERIFY(c->isEdit);
  // The short form has no status and no notes, so the status check that stops the full form cannot
  // stop this one.
  QVERIFY(!s.find("doctorStatus"));
  QVERIFY(!s.find("doctorNotes"));
  await(c->updatSurvey());
  const RecordedRequest sent = s.backend.requestsTo(kEditShort).first();
  QCOMPARE(sent.fieldNames(),
           (QStringList{"dbName", "id", "drname", "clas", "speciality", "pharmacy", "region", "zone"}));
  QCOMPARE(sent.field("clas"), QStringLiteral("B+"));
  QCOMPARE(s.backend.count(kEdit), 0);
  QTRY_VERIFY(!s.router().stackNames().contains("/surveyedit"));
  QVERIFY(s.toldTitle("The information has been updated"));
  // The backend accepted the change, so the page closes with the success message, and the snackbar
  // about the cache comes in addition to it.
  QVERIFY(s.probe->shownSnackbarMessages().contains("There are with server please try again later"));
}

void TestSurvey::statusesHelp() {
  QCOMPARE(getStatusDescription("Trial"),
           QStringLiteral("Trial: Doctors who are using the product on a trial basis."));
  // A status without a description gets the fallback text, not an empty string.
  QCOMPARE(getStatusDescription("Unknown"), QStringLiteral("No description available."));
  Survey s;
  s.open("/surveyinsertview");
  QTRY_VERIFY(s.find("statusesHelpButton"));
  s.find<QAbstractButton>("statusesHelpButton")->click();
  QTRY_VERIFY(s.dialog());
  const QList<QFrame*> boxes = s.dialog()->findChildren<QFrame*>("statusDescription");
  QCOMPARE(boxes.size(), 6);
  // Reading the help must not choose a status for the user.
  QVERIFY(!s.find<CustomDropMenu>("doctorStatus")->selectedItem().isValid());
}

void TestSurvey::reportFormLinks() {
  Survey s;
  s.backend.script("/API2/report/drname.php",
                   ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                       doctorRow(301, "Omar Khalid", "البصرة") + "]}"));
  s.backend.script("/API2/report/report_item.php", ScriptedReply::json(R"({"status":"success","data":[]})"));
  s.openAlone("/dailyreportform");
  auto* report = s.controller<DailyReporFormtCon>();
  QVERIFY(report);
  await(fetchDrAndStoreInBox(s.host()));
  // Opening the report page may fill the cache too, so the count is taken now and the later check
  // asks for exactly one more.
  const int fills = s.backend.count("/API2/report/drname.php");
  // "Add new Doctor": the add form, and on "done" the doctor cache is filled again.
  platform::spawn("adding a doctor", report->insertNewDoctro());
  // The task was spawned and not awaited because it ends only when the add page closes, and this
  // test is what has to fill in and close that page.
  QTRY_VERIFY(s.controller<SurveyInsertCon>());
  auto* add = s.controller<SurveyInsertCon>();
  QTRY_VERIFY(!add->regionsLoading);
  add->drname.setText("x");
  add->pharmacy.setText("y");
  add->region.setText("z");
  for (const char* name :
       {"doctorClass", "doctorSpeciality", "doctorZone", "doctorClinicTime", "doctorStatus"})
    Survey::choose(s.find<CustomDropMenu>(name), QStringLiteral("A"));
  s.find<CustomDropMenuMulti>("doctorDayOff")->setSelectedItems({QStringLiteral("الجمعة")});
  await(add->addSurvey());
  // Asking for the doctors again is how the new doctor gets into the report form's cache.
  QTRY_COMPARE(s.backend.count("/API2/report/drname.php"), fills + 1);
  // The doctor's update: the short form with the chosen doctor's cached fields.
  s.router().back();
  // The stack has to be down to the report page alone before the next form is opened from it.
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/dailyreportform"});
  // The cached record supplies the fields of the update form, which is why the name and the id
  // checked below are those of doctor 301.
  report->chooseDoctor(s.doctorBox()->valuesAs<DrnameForTest>().first());
  platform::spawn("updating a doctor", report->openDoctorUpdate());
  QTRY_VERIFY(s.controller<SurveyEditCon>() && s.find("updateDoctor"));
  auto* edit = s.controller<SurveyEditCon>();
  QVERIFY(edit->isEdit);
  QCOMPARE(edit->drname.text(), QStringLiteral("Omar Khalid"));
  QTRY_VERIFY(!edit->regionsLoading);
  await(edit->updatSurvey());
  QCOMPARE(s.backend.requestsTo(kEditShort).first().field("id"), QStringLiteral("301"));
  // A finished update clears the chosen doctor's name from the report. The spawned task goes on
  // after the form closes, hence the wait.
  QTRY_VERIFY(report->drname.text().isEmpty());
}

QTEST_MAIN(TestSurvey)
#include "tst_survey.moc"
