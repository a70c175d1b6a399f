// The daily report form as the user sees it: a new call and a correction, the doctor search over
// the cache, the products and their responses, the help section, the note rule and the back
// gesture.
#include "screen_fixture.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "control/report/dailyreport_form_con.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/widgets/async_button.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/item_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {
// The doctors and the products are fetched apart and counted apart, so a test can tell which of
// the two caches was filled and how often.
const char* kDoctors = "/API2/report/drname.php";
const char* kItems = "/API2/report/report_item.php";

// Id, name and pharmacy vary; class, speciality, region and zone are the same for each doctor, so
// a search by name or pharmacy is not blurred by them. The texts are read as UTF-8 because one
// name is Arabic.
QByteArray doctorRow(int id, const char* name, const char* pharmacy) {
  return QStringLiteral(
             R"({"survey_id":%1,"survey_name":"%2","survey_region":"Al-Ashar","survey_pharmacy":"%3",)"
             R"("survey_class":"A+","survey_speciality":"Cardiology","survey_zone":"Basra"})")
      .arg(id)
      .arg(QString::fromUtf8(name), QString::fromUtf8(pharmacy))
      .toUtf8();
}

// Chosen for the searches: doctors 102 and 103 share a pharmacy, so "razi" finds both, and the
// Arabic name tests text that cannot be typed as plain key clicks and is laid out from right to
// left.
const QByteArray kDoctorList = QByteArray(R"({"status":"success","data":[)") +
                               doctorRow(101, "Hassan Ali", "Al-Shifa Pharmacy") + "," +
                               doctorRow(102, "Omar Khalid", "Al-Razi Pharmacy") + "," +
                               doctorRow(103, "زينب كاظم", "Al-Razi Pharmacy") + "]}";

// Items and responses are lists in one text each, paired by position: "Cardiomax 10 mg" has
// "Positive" and "Zorvex" has "Reminder". The need holds the role and the leader's name together.
// No description of an issue is given, and the form has to read that as empty.
const QVariantMap kEditArguments{{"isEdit", true},
                                 {"date", "2026-12-1"},
                                 {"drname", "زينب كاظم"},
                                 {"sequence", "2 times"},
                                 {"items", "Cardiomax 10 mg, Zorvex"},
                                 {"responses", "Positive, Reminder"},
                                 {"visit", "Alone, Supervisor"},
                                 {"need", "Supervisor, Ali Jasim"},
                                 {"note", "Old note"},
                                 {"zone", "Basra"},
                                 {"reportid", "5120"}};

// Signed in as a representative of Basra, on the report form opened as `arguments` say.
struct Form : ScreenFixture {
  explicit Form(const QVariant& arguments = {}) : ScreenFixture(options()) {
    // Both replies are in place before the page opens, so it does not matter to a test whether the
    // form asks at once or later.
    backend.script(kDoctors, ScriptedReply::json(kDoctorList));
    backend.script(
        kItems,
        ScriptedReply::json(
            R"({"status":"success","data":[{"report_item_name":"Cardiomax 10 mg"},{"report_item_name":"Zorvex"},{"report_item_name":"Velpan"}]})"));
    // An invalid QVariant stands for no arguments at all and opens a new call, with the form as
    // the only page of the stack; the test that adds a doctor relies on that when it compares the
    // whole stack.
    if (arguments.isValid())
      open("/dailyreportform", arguments);
    else
      openAlone("/dailyreportform");
    // Forgets the requests made while opening, so the counts in the tests start from 0. The
    // scripted replies stay in force: the later fetches still get the three doctors.
    backend.clear();
  }
  // Static, because the base class is built from it. Rule "0" is the representative's; the user's
  // id and company are left to the fixture, which gives 17 and "zorv". The two pages are for
  // editing and adding a doctor.
  static Options options() {
    Options options;
    options.session = {{"username", "Sara Ali"}, {"zone", "Basra"}, {"rule", "0"}};
    options.pages = {"/surveyedit", "/surveyinsertview"};
    return options;
  }
  DailyReporFormtCon* form() { return controller<DailyReporFormtCon>(); }
  // Looked up on each call and not kept, since a reload can rebuild the page. Null on a
  // correction, which has no search.
  platform::AutocompleteField* search() { return page()->findChild<platform::AutocompleteField*>(); }
  // The box in which the controller caches the doctors, reached through the service that owns the
  // store, so a test sees and changes the same records as the form.
  platform::Box* doctorBox() {
    return app->host().registry().find<MyService>()->boxStore()->openBox("MyBox");
  }
  // Types into the doctor search and waits for the panel to settle on a page other than waiting.
  void typeSearch(const QString& text) {
    QLineEdit* editor = search()->editor();
    editor->setFocus();
    // The selection makes the new text replace the old. An empty text types nothing and so leaves
    // the old one standing; to empty the field, a test presses the keys for it.
    editor->selectAll();
    // QTest::keyClicks() is made for plain Latin characters, so a text starting with a character
    // outside ASCII is inserted in one step. Just the first character is looked at: a text must
    // not mix the two kinds after a Latin start.
    if (text.isEmpty() || text.front().unicode() < 0x80)
      QTest::keyClicks(editor, text);
    else
      editor->insert(text);
  }
  // The names of the suggestions listed.
  QStringList rows() {
    QStringList titles;
    platform::ItemListView* list = search()->suggestionList();
    // A list that is missing, hidden or in a closed panel counts as no suggestions, so stale rows
    // are never taken for shown ones and a test can poll this from the start.
    if (!list || !list->isVisible() || !search()->suggestionsOpen()) return titles;
    for (int row = 0; row < list->model()->rowCount(); ++row)
      titles << list->model()->index(row, 0).data().toString();
    return titles;
  }
  // A real click on a suggestion.
  void clickRow(int row) {
    platform::ItemListView* list = search()->suggestionList();
    const QModelIndex index = list->model()->index(row, 0);
    // A row out of sight has its rectangle outside the viewport, and a click there would miss it.
    // The list must already be open, so the tests wait for rows() first.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }
  QString panelMessage() {
    QWidget* panel = search()->panel();
    if (!panel) return {};
    // Message and list share the panel, so the label may exist while hidden; it counts only while
    // it shows.
    auto* label = panel->findChild<QLabel*>("searchMessage");
    return label && label->isVisible() ? label->text() : QString();
  }
  QStringList errors() {
    QStringList messages;
    for (QLabel* label : page()->findChildren<QLabel*>()) {
      // isVisibleTo() asks whether the label would show if the page did, so the answer does not
      // depend on the window being on screen.
      if (!label->isVisibleTo(page()) || label->text().isEmpty()) continue;
      const QString name = label->objectName();
      // Leaves out the first letter to match both "error" and "Error", as in "doctorSearchError".
      if (name.contains("rror")) messages << label->text();
    }
    return messages;
  }
};
}  // namespace

// Each test opens its own form. Many first await getDataLoca(""), which fills the empty doctor
// cache, so that what follows is a search over known records and the request counts are known as
// well.
class TestReportForm : public QObject {
  Q_OBJECT
 private slots:
  void newCallStartsEmpty();
  void correctionShowsTheStoredCall();
  void absentArgumentsReadAsEmpty();
  void searchIgnoresLetterCase_data();
  void searchIgnoresLetterCase();
  void emptyCacheIsFilledFirst();
  void anotherSessionsCacheIsRefilled();
  void emptyResultOffersReloadThenAdd();
  void chooseAndCancelDoctor();
  void emptiedSearchListsTheZone();
  void doctorIsRequired_data();
  void doctorIsRequired();
  void doctorDetails();
  void closedDatePickerAsksTheSequence();
  void dateFieldOpensFromTheKeyboard();
  void tabFollowsTheReadingOrder();
  void productSearchOffersReload();
  void responsesStayWithTheirProducts();
  void responseMenusFollowTheProducts();
  void helpSectionFollowsTheRole();
  void validationMessages();
  void noteRule_data();
  void noteRule();
  void backGestureGoesHome_data();
  void backGestureGoesHome();
};

void TestReportForm::newCallStartsEmpty() {
  Form f;
  DailyReporFormtCon* c = f.form();
  QVERIFY(c && !c->isEdit);
  // A new call is not blank throughout: no help needed and a visit made alone are the defaults, so
  // the user has to touch these two only when they differ.
  QCOMPARE(c->needsRole.text(), QStringLiteral("None"));
  QCOMPARE(c->visited.text(), QStringLiteral("Alone"));
  QCOMPARE(c->userID, QStringLiteral("17"));
  QCOMPARE(c->userName, QStringLiteral("Sara Ali"));
  QCOMPARE(c->userCompany, QStringLiteral("zorv"));
  QVERIFY(f.search());
  // The details button is built from the start and merely hidden until a doctor is chosen, whereas
  // the leader menu does not exist until a role is picked.
  QVERIFY(!f.find("showDoctorDetails")->isVisible());
  QCOMPARE(f.page()->findChildren<CustomDropMenu*>("responseMenu").size(), 0);
  QVERIFY(!f.find("leaderMenu"));
  QCOMPARE(f.find<platform::AsyncButton>("submitReport")->text(), QStringLiteral("Add"));
  QVERIFY(f.find<QLabel>("reportHeading"));
  QCOMPARE(f.find<QLabel>("reportHeading")->text(),
           QStringLiteral("Complete the requirements and click 'Add'."));
}

void TestReportForm::correctionShowsTheStoredCall() {
  Form f(kEditArguments);
  DailyReporFormtCon* c = f.form();
  QVERIFY(c->isEdit);
  QCOMPARE(c->reportID, QStringLiteral("5120"));
  QCOMPARE(c->drZone, QStringLiteral("Basra"));
  // The arguments hold no description of an issue; it reads as empty, and the form still opens.
  QCOMPARE(c->issueDescription.text(), QString());
  // The doctor of a stored call cannot be changed: in place of the search there is a plain field,
  // which is disabled.
  QVERIFY(!f.search());
  auto* name = f.find<CustomTextFormField>("doctorNameField");
  QVERIFY(name);
  QVERIFY(!name->editor()->isEnabled());
  // The direction follows the text, and this doctor's name is Arabic.
  QCOMPARE(name->editor()->layoutDirection(), Qt::RightToLeft);
  QCOMPARE(f.find<platform::AsyncButton>("submitReport")->text(), QStringLiteral("Update"));
  QVERIFY(!f.find("showDoctorDetails")->isVisible());
  // The stored texts are split at the commas, and the answers must stay in the order of the
  // products, because position is all that pairs them.
  QCOMPARE(c->selectedItems(), (QStringList{"Cardiomax 10 mg", "Zorvex"}));
  QCOMPARE(c->itemResponses(), (QStringList{"Positive", "Reminder"}));
  const QList<CustomDropMenu*> responses = f.page()->findChildren<CustomDropMenu*>("responseMenu");
  QCOMPARE(responses.size(), 2);
  QCOMPARE(responses[1]->selectedItem(), QVariant("Reminder"));
  // The stored need is shown whole, role and leader in one text. It is not taken apart again, so
  // the menu for choosing a leader is not built.
  QCOMPARE(f.find<CustomDropMenu>("needsMenu")->selectedItem(), QVariant("Supervisor, Ali Jasim"));
  QVERIFY(!f.find("leaderMenu"));
}

void TestReportForm::absentArgumentsReadAsEmpty() {
  QVariantMap arguments = kEditArguments;
  // Three ways of having no value: the key is missing, the value is an invalid QVariant, or it
  // holds a null pointer. Each must read as empty text, and empty items must give an empty list,
  // not a list with one empty product.
  arguments.remove("note");
  arguments.insert("drname", QVariant());
  arguments.insert("items", QVariant::fromValue(nullptr));
  Form f(arguments);
  QCOMPARE(f.form()->note.text(), QString());
  QCOMPARE(f.form()->drname.text(), QString());
  QCOMPARE(f.form()->selectedItems(), QStringList());
}

void TestReportForm::searchIgnoresLetterCase_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("found");
  QTest::newRow("name, other case") << "hASSAN" << QStringList{"Hassan Ali"};
  // Found through the pharmacy alone, as neither name contains "razi"; the order is that of the
  // cache.
  QTest::newRow("part of a pharmacy") << "razi" << QStringList{"Omar Khalid", "زينب كاظم"};
  QTest::newRow("Arabic") << "زينب" << QStringList{"زينب كاظم"};
}

void TestReportForm::searchIgnoresLetterCase() {
  QFETCH(QString, typed);
  QFETCH(QStringList, found);
  Form f;
  // Fills the cache, so the typed text is matched against all three doctors.
  await(f.form()->getDataLoca(""));
  f.typeSearch(typed);
  QTRY_COMPARE(f.rows(), found);
}

void TestReportForm::emptyCacheIsFilledFirst() {
  Form f;
  // The premise of the test: with records already in the box, no request would be needed.
  QVERIFY(f.doctorBox()->isEmpty());
  // One call both fills and searches: three doctors are fetched and cached, and the one that
  // matches "omar" is returned.
  const QList<DrnameForTest> found = await(f.form()->getDataLoca("omar"));
  QCOMPARE(f.backend.count(kDoctors), 1);
  QCOMPARE(found.size(), 1);
  QCOMPARE(found.first().surveyId, std::optional<QString>("102"));
  // Filled once: the next search reads the cache.
  await(f.form()->getDataLoca("ali"));
  QCOMPARE(f.backend.count(kDoctors), 1);
}

void TestReportForm::anotherSessionsCacheIsRefilled() {
  Form f;
  // Fills both caches for user 17 of Basra, three doctors and three products, so there is
  // something that the next user must not see.
  QCOMPARE(await(f.form()->getDataLoca("")).size(), 3);
  QCOMPARE(await(f.form()->loadDataFromBox("")).size(), 3);
  // The next user of this device, in another zone (the preferences were reset, or sign-out could
  // not empty the boxes): the Basra doctors and products are not theirs to see.
  platform::Preferences* prefs = &f.app->preferences();
  prefs->setString("id", "21");
  prefs->setString("zone", "Baghdad Rusafa");
  // Sets the counts back, so the request counted below can only be the one made for the new user.
  f.backend.clear();
  f.backend.script(kDoctors,
                   ScriptedReply::json(QByteArray(R"({"status":"success","data":[)") +
                                       doctorRow(201, "Ali Baghdadi", "Al-Mansour Pharmacy") + "]}"));
  f.backend.script(kItems,
                   ScriptedReply::json(R"({"status":"success","data":[{"report_item_name":"Rusafin"}]})"));
  const QList<DrnameForTest> found = await(f.form()->getDataLoca(""));
  QCOMPARE(f.backend.count(kDoctors), 1);
  QCOMPARE(f.backend.requestsTo(kDoctors).first().field("myzone"), QStringLiteral("Baghdad Rusafa"));
  // Exactly one: the old records were replaced, not added to, or there would be four.
  QCOMPARE(found.size(), 1);
  QCOMPARE(found.first().surveyName, std::optional<QString>("Ali Baghdadi"));
  // The product cache is refilled for the new user in the same way, although it was filled in a
  // separate step.
  QCOMPARE(await(f.form()->loadDataFromBox("")), QStringList{"Rusafin"});
  // Now it is this session's: searched without asking again.
  await(f.form()->getDataLoca("ali"));
  QCOMPARE(f.backend.count(kDoctors), 1);
  // A cache whose owner is unknown (an earlier build filled it and kept none) is refilled as well.
  DrnameForTest old;
  old.surveyName = "Old Basra doctor";
  // The box now holds a record but, after the next line, no owner. The owners are kept in a box of
  // their own, with the name of the cache as the key.
  f.doctorBox()->replaceAll({QVariant::fromValue(old)});
  f.app->host().registry().find<MyService>()->boxStore()->openBox("lookupOwners")->remove("MyBox");
  const QList<DrnameForTest> again = await(f.form()->getDataLoca(""));
  // One request for the change of user and one for the unknown owner; the search for "ali" between
  // them added none.
  QCOMPARE(f.backend.count(kDoctors), 2);
  QCOMPARE(again.size(), 1);
  QCOMPARE(again.first().surveyName, std::optional<QString>("Ali Baghdadi"));
}

void TestReportForm::emptyResultOffersReloadThenAdd() {
  Form f;
  await(f.form()->getDataLoca(""));
  f.typeSearch("Nobody");
  QTRY_COMPARE(f.panelMessage(), QStringLiteral("No results found for \"Nobody\""));
  // The message has one button under one name for both offers, so its text tells which of them is
  // made.
  auto* reload = f.search()->panel()->findChild<QPushButton*>("searchMessageButton");
  QCOMPARE(reload->text(), QStringLiteral("Reload Doctor's List"));
  QTest::mouseClick(reload, Qt::LeftButton);
  QTRY_VERIFY(!f.form()->doctorsLoading());
  // The first fetch filled the empty cache, the second is the reload just asked for.
  QCOMPARE(f.backend.count(kDoctors), 2);
  // The reload empties the search, which is why the name has to be typed again below.
  QCOMPARE(f.form()->doctorSearch.text(), QString());
  QTRY_VERIFY(f.search());
  f.typeSearch("Nobody");
  // The same search with the same empty result now leads to another offer: the list is fresh, so
  // the doctor really is not in it, and adding one is the next step.
  QTRY_COMPARE(f.panelMessage(), QStringLiteral("No results found. Please add new doctors below."));
  auto* add = f.search()->panel()->findChild<QPushButton*>("searchMessageButton");
  QCOMPARE(add->text(), QStringLiteral("Add new Doctor"));
  QTest::mouseClick(add, Qt::LeftButton);
  // The form stays below the new page, so the user can come back to the call.
  QTRY_COMPARE(f.app->router().stackNames(), (QStringList{"/dailyreportform", "/surveyinsertview"}));
}

void TestReportForm::chooseAndCancelDoctor() {
  Form f;
  await(f.form()->getDataLoca(""));
  f.typeSearch("omar");
  QTRY_COMPARE(f.rows(), QStringList{"Omar Khalid"});
  f.clickRow(0);
  DailyReporFormtCon* c = f.form();
  QCOMPARE(c->chosenDoctor(), QStringLiteral("Omar Khalid"));
  QCOMPARE(c->doctorSearch.text(), QStringLiteral("Omar Khalid"));
  // Choosing a doctor fills the fields that belong to the record too, not just the visible name:
  // the id, the pharmacy and the class.
  QCOMPARE(c->drid.text(), QStringLiteral("102"));
  QCOMPARE(c->pharmacy.text(), QStringLiteral("Al-Razi Pharmacy"));
  QCOMPARE(c->drClass.text(), QStringLiteral("A+"));
  QVERIFY(f.find("showDoctorDetails")->isVisible());
  QVERIFY(f.find<QToolButton>("doctorUpdateButton"));

  QTest::mouseClick(f.find<QToolButton>("doctorCancelButton"), Qt::LeftButton);
  // Cancelling takes back the choice and the search text, and with them the buttons for the chosen
  // doctor; the reload button is there again.
  QCOMPARE(c->chosenDoctor(), QString());
  QCOMPARE(c->doctorSearch.text(), QString());
  QCOMPARE(c->drid.text(), QStringLiteral("102"));  // kept until another doctor is chosen
  QVERIFY(!f.find("showDoctorDetails")->isVisible());
  QVERIFY(f.find<QToolButton>("doctorReloadButton"));
}

void TestReportForm::emptiedSearchListsTheZone() {
  Form f;
  await(f.form()->getDataLoca(""));
  f.typeSearch("omar");
  QTRY_COMPARE(f.rows(), QStringList{"Omar Khalid"});
  // Emptied with real keys, as the user would do it, so the field's own reaction to the change is
  // tested.
  QTest::keyClick(f.search()->editor(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(f.search()->editor(), Qt::Key_Backspace);
  QCOMPARE(f.form()->doctorSearch.text(), QString());
  // An empty search matches each doctor in the cache, so the panel goes back to the whole list
  // instead of closing or keeping the last result.
  QTRY_COMPARE(f.rows(), (QStringList{"Hassan Ali", "Omar Khalid", "زينب كاظم"}));
}

void TestReportForm::doctorIsRequired_data() {
  QTest::addColumn<QString>("doctor");  // "none", "cancelled" or "chosen"
  QTest::newRow("no doctor") << "none";
  QTest::newRow("a cancelled doctor") << "cancelled";
  QTest::newRow("a chosen doctor") << "chosen";
}

// A new call complete in every other field: the doctor alone decides.
void TestReportForm::doctorIsRequired() {
  QFETCH(QString, doctor);
  Form f;
  DailyReporFormtCon* c = f.form();
  // Needed before matchingDoctors(), which searches the box as it is and would have no first
  // record to give if the box were empty.
  await(c->getDataLoca(""));
  c->fieldate.setText("2026-12-3");
  c->setSelectedItems({"Zorvex"});
  c->setResponse(0, "Positive");
  // "cancelled" goes through this step as well: the doctor is chosen and then taken back, which
  // leaves the id in its field. The form must go by the choice, not by that left-over id.
  if (doctor != "none") c->chooseDoctor(c->matchingDoctors(*f.doctorBox(), "omar").first());
  if (doctor == "cancelled") QTest::mouseClick(f.find<QToolButton>("doctorCancelButton"), Qt::LeftButton);
  // Dropped, so that what is counted below comes from the button.
  f.backend.clear();
  QTest::mouseClick(f.find<platform::AsyncButton>("submitReport"), Qt::LeftButton);
  const char* insert = "/API2/report/new_dailyreport_insert.php";
  if (doctor == "chosen") {
    QTRY_COMPARE(f.backend.count(insert), 1);
    QCOMPARE(f.errors(), QStringList());
    return;
  }
  QTRY_COMPARE(f.probe->dialogTitles(), QStringList{"Attention !!"});
  // Exactly one error shows that the other fields were accepted and the doctor alone stopped the
  // report.
  QCOMPARE(f.errors(), QStringList{"This Is Required"});
  QVERIFY(f.find<QLabel>("doctorSearchError")->isVisibleTo(f.page()));
  QCOMPARE(f.backend.count(insert), 0);
}

void TestReportForm::doctorDetails() {
  Form f;
  await(f.form()->getDataLoca(""));
  f.form()->chooseDoctor(f.form()->matchingDoctors(*f.doctorBox(), "hassan").first());
  QTest::mouseClick(f.find<QPushButton>("showDoctorDetails"), Qt::LeftButton);
  QCOMPARE(f.probe->dialogTitles(), QStringList{"Hassan Ali"});
  QStringList lines;
  // Read from the dialog on top, in the order of the labels, which is the order of the lines.
  for (QLabel* label : f.probe->topDialog()->content->findChildren<QLabel*>("doctorDetail"))
    lines << label->text();
  QCOMPARE(lines, (QStringList{"Class: A+", "Speciality: Cardiology", "Pharmacy: Al-Shifa Pharmacy",
                               "Zone: Basra", "Region: Al-Ashar"}));
}

void TestReportForm::productSearchOffersReload() {
  Form f;
  auto* menu = f.find<CustomDropMenuMulti>("itemsMenu");
  QVERIFY(menu);
  // Opening the menu is what fills an empty product cache; the form does not ask for the products
  // before.
  menu->openMenu();
  // The product cache was empty: the opening filled it.
  QTRY_COMPARE(f.backend.count(kItems), 1);
  auto* search = menu->menu()->findChild<QLineEdit*>("dropdownSearch");
  QVERIFY(search);
  QTest::keyClicks(search, "Aspirin");
  // Takes menu by reference, so after the menu has been looked up again below, the same lambda
  // reads the new one. A closed menu gives an empty text, which keeps it fit for polling.
  auto message = [&]() -> QString {
    auto* label = menu->menu() ? menu->menu()->findChild<QLabel*>("searchMessage") : nullptr;
    return label && label->isVisibleTo(menu->menu()) ? label->text() : QString();
  };
  QTRY_COMPARE(message(), QStringLiteral("No results found for \"Aspirin\"."));
  auto* reload = menu->menu()->findChild<QPushButton*>("searchMessageButton");
  QCOMPARE(reload->text(), QStringLiteral("Reload Items List"));
  QTest::mouseClick(reload, Qt::LeftButton);
  // The flag decides between the two messages: before it is set an empty search offers the reload,
  // afterwards it says that the item was not found.
  QTRY_VERIFY(f.form()->itemsReloaded);
  // One request from opening the menu on an empty cache and one from the button.
  QCOMPARE(f.backend.count(kItems), 2);
  QVERIFY(!f.form()->itemsLoading);
  // Once reloaded, a search that finds nothing says so plainly.
  menu = f.find<CustomDropMenuMulti>("itemsMenu");
  // The reload can rebuild the field, so the old pointer is not used again: it is looked up until
  // there is one that shows.
  QTRY_VERIFY((menu = f.find<CustomDropMenuMulti>("itemsMenu")) && menu->isVisibleTo(f.page()));
  menu->openMenu();
  search = menu->menu()->findChild<QLineEdit*>("dropdownSearch");
  QTest::keyClicks(search, "Aspirin");
  QTRY_COMPARE(message(), QStringLiteral("Item Not Found"));
}

void TestReportForm::closedDatePickerAsksTheSequence() {
  Form f;
  // The raw string needs the delimiter j: the key COUNT(*) is followed by a quote, and that pair
  // of characters would end a plain raw string in the middle of the JSON.
  f.backend.script("/API2/report/calculatesequence.php",
                   ScriptedReply::json(R"j({"status":"success","data":[{"COUNT(*)":4}]})j"));
  await(f.form()->getDataLoca(""));
  // The date comes first, because choosing the doctor starts the request and the request sends the
  // date.
  f.form()->fieldate.setText("2026-12-3");
  f.form()->chooseDoctor(f.form()->matchingDoctors(*f.doctorBox(), "omar").first());
  // The backend counts the calls made so far, and this one is the next: 4 gives "5 times".
  QTRY_COMPARE(f.form()->sequence.text(), QStringLiteral("5 times"));
  // Emptied, so that the text coming back can only be the result of a new request.
  f.form()->sequence.clear();
  QTest::mouseClick(f.find<CustomTextFormField>("fieldDateField")->editor(), Qt::LeftButton);
  QTRY_COMPARE(f.probe->dialogTitles(), QStringList{"Select Date"});
  auto* cancel = f.app->window().findChild<QPushButton*>("datePickerCancel");
  QVERIFY(cancel);
  // Closing the picker without a date still asks for the sequence, with the date already in the
  // field, and leaves that date unchanged.
  QTest::mouseClick(cancel, Qt::LeftButton);
  QTRY_COMPARE(f.form()->sequence.text(), QStringLiteral("5 times"));
  QCOMPARE(f.backend.requestsTo("/API2/report/calculatesequence.php").last().field("month"),
           QStringLiteral("2026-12-3"));
  QCOMPARE(f.form()->fieldate.text(), QStringLiteral("2026-12-3"));
}

void TestReportForm::dateFieldOpensFromTheKeyboard() {
  Form f;
  QWidget* date = f.find<CustomTextFormField>("fieldDateField")->editor();
  // The field opens a picker instead of taking text, so it could easily be left out of the Tab
  // chain; without this flag the keyboard would never reach it.
  QVERIFY(date->focusPolicy() & Qt::TabFocus);
  QTest::keyClick(date, Qt::Key_Space);
  QTRY_COMPARE(f.probe->dialogTitles(), QStringList{"Select Date"});
}

// From the page as it shows, Tab goes through the form's controls in reading order: the doctor
// search first, the button last, the lines built with the page before those built after it.
void TestReportForm::tabFollowsTheReadingOrder() {
  Form f;
  QTRY_VERIFY(!f.router().view()->transition());
  QMainWindow& window = f.app->window();
  window.activateWindow();
  // Focus moves between widgets reliably only in an active window, so the test does not start
  // before that.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  f.page()->setFocus(Qt::OtherFocusReason);  // where the navigator leaves it
  const QStringList controls{"doctorSearchField", "fieldDateField", "itemsMenu",   "needsMenu",
                             "visitedMenu",       "noteField",      "submitReport"};
  QStringList visited;
  // The limit ends the loop if the chain never reaches the button; the comparison at the end then
  // shows how far it got.
  for (int press = 0; press < 40 && !visited.contains("submitReport"); ++press) {
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    // The focus usually sits on an inner widget, such as the editor of a field, so the search
    // climbs from there to the first parent with a known name and stops at the page.
    for (QWidget* at = window.focusWidget(); at && at != f.page(); at = at->parentWidget()) {
      if (!controls.contains(at->objectName())) continue;
      // A control that takes several Tab stops is noted once, at its first, so the list shows the
      // order of arrival.
      if (!visited.contains(at->objectName())) visited << at->objectName();
      break;
    }
  }
  QCOMPARE(visited, controls);
}

void TestReportForm::responsesStayWithTheirProducts() {
  Form f;
  DailyReporFormtCon* c = f.form();
  c->setSelectedItems({"A", "B", "C"});
  c->setResponse(0, "Positive");
  c->setResponse(1, "Negative");
  c->setResponse(2, "Reminder");
  QCOMPARE(c->responses.text(), QStringLiteral("Positive, Negative, Reminder"));
  // "A" goes and takes its answer along. "B" moves from place 1 to place 0 and keeps "Negative":
  // answers follow the product, not the place.
  c->setSelectedItems({"B", "C"});
  QCOMPARE(c->items.text(), QStringLiteral("B, C"));
  QCOMPARE(c->responses.text(), QStringLiteral("Negative, Reminder"));
  c->setSelectedItems({"D", "B", "C"});
  QCOMPARE(c->itemResponses(), (QStringList{"", "Negative", "Reminder"}));
  // The new product "D" has no answer yet, and its empty place is kept in the text; without the
  // leading comma, "Negative" would pass for the answer to "D".
  QCOMPARE(c->responses.text(), QStringLiteral(", Negative, Reminder"));
}

void TestReportForm::responseMenusFollowTheProducts() {
  Form f;
  DailyReporFormtCon* c = f.form();
  c->setSelectedItems({"Cardiomax 10 mg", "Zorvex"});
  QList<CustomDropMenu*> menus = f.page()->findChildren<CustomDropMenu*>("responseMenu");
  QTRY_COMPARE(f.page()->findChildren<CustomDropMenu*>("responseMenu").size(), 2);
  // Read again after the wait, since the list taken before it may not hold the menus that were
  // built later.
  menus = f.page()->findChildren<CustomDropMenu*>("responseMenu");
  QStringList labels;
  for (QLabel* label : f.page()->findChildren<QLabel*>())
    if (label->isVisibleTo(f.page()) && label->text().startsWith("Response for ")) labels << label->text();
  QCOMPARE(labels, (QStringList{"Response for Cardiomax 10 mg", "Response for Zorvex"}));
  // Choosing in the second menu answers for its product.
  CustomDropMenu* second = nullptr;
  for (CustomDropMenu* menu : menus)
    if (menu->property("product").toString() == "Zorvex") second = menu;
  QVERIFY(second);
  QVERIFY(chooseInDropdown(second, QStringLiteral("Need more follow-up")));
  // Only the product of the menu used gets the answer; the other one keeps its empty place.
  QCOMPARE(c->itemResponses(), (QStringList{"", "Need more follow-up"}));
}

void TestReportForm::helpSectionFollowsTheRole() {
  Form f;
  DailyReporFormtCon* c = f.form();
  c->updateNeeds("Supervisor");
  QTRY_VERIFY(f.find("leaderMenu"));
  QStringList labels;
  for (QLabel* label : f.find("helpSection")->findChildren<QLabel*>()) labels << label->text();
  QVERIFY(labels.contains("Which Supervisor do you need?"));
  QVERIFY(labels.contains("Describe the problem"));
  // With a role picked, the leader and the description both become required, and both are still
  // missing, so the two messages must show together.
  QVERIFY(!c->formKey.validate());
  QVERIFY(f.errors().contains("Please select a Supervisor"));
  QVERIFY(f.errors().contains("Please provide the issue."));

  // Another role forgets the leader chosen for the old one.
  c->chooseLeader({{"id", "4"}, {"name", "Ali Jasim"}, {"zone", "Basra"}});
  QCOMPARE(c->needsText.text(), QStringLiteral("Supervisor, Ali Jasim"));
  c->updateNeeds("Team leader");
  // A leader belongs to the role he was chosen for. Were the id kept, the report would ask a
  // supervisor for help while naming a team leader.
  QCOMPARE(c->leaderId, QString());
  QCOMPARE(c->needsText.text(), QString());
  // The section is rebuilt after the change, so a label may be missing for a moment; that is
  // tested before the first one is read.
  QTRY_VERIFY(f.find("helpSection")->findChild<QLabel*>() &&
              f.find("helpSection")->findChildren<QLabel*>().first()->text() ==
                  "Which Team leader do you need?");

  c->updateNeeds("None");
  // Without a need for help the menu is removed, not just hidden.
  QTRY_VERIFY(!f.find("leaderMenu"));
}

void TestReportForm::validationMessages() {
  Form f;
  // One product without an answer, so that the message for the response is tested besides that for
  // the empty fields.
  f.form()->setSelectedItems({"Zorvex"});
  QTest::mouseClick(f.find<platform::AsyncButton>("submitReport"), Qt::LeftButton);
  QTRY_COMPARE(f.probe->dialogTitles(), QStringList{"Attention !!"});
  QCOMPARE(f.probe->topDialog()->text, QStringLiteral("You have forgotten some requirements."));
  const QStringList errors = f.errors();
  QVERIFY2(errors.contains("This Is Required"), qPrintable(errors.join(" | ")));
  QVERIFY(errors.contains("Please select a response"));
  // The check comes before the request: an incomplete call must not reach the backend.
  QCOMPARE(f.backend.count("/API2/report/new_dailyreport_insert.php"), 0);
}

void TestReportForm::noteRule_data() {
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("note");
  QTest::addColumn<bool>("required");
  QTest::newRow("reminder and positive") << QStringList{"Reminder", "Positive"} << "" << false;
  // The place of the answer does not matter: "Negative" is second here, and in the next row the
  // follow-up is first. One such answer is enough to require a note.
  QTest::newRow("negative without note") << QStringList{"Positive", "Negative"} << "" << true;
  QTest::newRow("follow-up without note") << QStringList{"Need more follow-up", "Positive"} << "" << true;
  QTest::newRow("negative with note") << QStringList{"Negative", "Positive"} << "Call back" << false;
}

void TestReportForm::noteRule() {
  QFETCH(QStringList, answers);
  QFETCH(QString, note);
  QFETCH(bool, required);
  Form f;
  DailyReporFormtCon* c = f.form();
  c->setSelectedItems({"A", "B"});
  for (int i = 0; i < answers.size(); ++i) c->setResponse(i, answers[i]);
  c->note.setText(note);
  // Validates the note field alone, so the empty fields of the rest of the form play no part in
  // the result.
  f.find<CustomTextFormField>("noteField")->validate();
  const std::optional<QString> error = f.find<CustomTextFormField>("noteField")->errorText();
  // A valid field has no error at all, not an empty one, so the presence of the value is what is
  // compared.
  QCOMPARE(error.has_value(), required);
  if (required)
    QCOMPARE(*error, QStringLiteral(
                         "This is required because the response is negative or requires further follow-up."));
}

void TestReportForm::backGestureGoesHome_data() {
  QTest::addColumn<bool>("edit");
  QTest::newRow("new call") << false;
  QTest::newRow("correction") << true;
}

void TestReportForm::backGestureGoesHome() {
  QFETCH(bool, edit);
  // The two ways in differ: a new call is the only page on the stack, while a correction is opened
  // with arguments.
  Form f(edit ? QVariant(kEditArguments) : QVariant());
  f.app->router().backGesture();
  // The whole stack is compared: "/home" takes the place of the form and is not put on top of it.
  QTRY_COMPARE(f.app->router().stackNames(), QStringList{"/home"});
}

// Supplies main() for the tests; the generated code included after it is needed because the class
// with Q_OBJECT stands in this source.
QTEST_MAIN(TestReportForm)
#include "tst_report_form.moc"
