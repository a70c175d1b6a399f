// The doctor search as the user meets it: the advanced form (also the home screen's Search tab)
// with its refusals, the quick and advanced result pages on one controller, their no-result
// content and their row popup.
#include "screen_fixture.h"
#include "test_await.h"

#include "control/survey/search_con.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "view/survey/doctor_grid.h"

#include "platform/feedback/feedback.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/data_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {
// These paths key both the scripted replies and the recorded requests, so a test can ask how many
// calls reached each endpoint.
const char* kQuick = "/API2/survey/quick_search.php";
const char* kAdvanced = "/API2/survey/advance_search.php";
const char* kDelete = "/API2/survey/surveydelete.php";

// Builds one survey row as raw JSON. The name and zone go in unescaped, so they must hold no quote
// or backslash. They are filled by a single two-argument arg() call, so a percent mark in the name
// is not taken for a placeholder. The notes are a JSON null, which quickSearch() looks for in the
// grid.
QByteArray doctorRow(int id, const char* name, const char* zone) {
  return QStringLiteral(
             R"({"survey_id":%1,"survey_name":"%2","survey_class":"A+","survey_speciality":"Cardiology",)"
             R"("survey_pharmacy":"صيدلية الشفاء","survey_region":"العشار","survey_zone":"%3",)"
             R"("survey_day":"Morning","survey_off":"الجمعة","survey_prescribed":"Loyal",)"
             R"("survey_notes":null})")
      .arg(id)
      .arg(QString::fromUtf8(name), QString::fromUtf8(zone))
      .toUtf8();
}

// Order matters here: popupAndDeletion() expects a row menu for the first doctor and none for the
// second. The two rows differ just in id, name and zone, and the first one's zone equals the
// session's zone in options().
const QByteArray kFound = QByteArray(R"({"status":"success","data":[)") +
                          doctorRow(301, "عمر خالد", "البصرة") + "," + doctorRow(302, "Omar Saleh", "ميسان") +
                          "]}";

// Every test builds its own instance, so replies and recorded requests start afresh. The replies
// are scripted in the constructor body because the backend belongs to the base, which must be
// built first.
struct Search : ScreenFixture {
  Search() : ScreenFixture(options()) {
    backend.script(kQuick, ScriptedReply::json(kFound));
    backend.script(kAdvanced, ScriptedReply::json(kFound));
    backend.script(kDelete, ScriptedReply::json(R"({"status":"success"})"));
  }
  // Static because it is called to build the base, before this object's own part exists.
  static Options options() {
    Options options;
    options.session = {{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", "0"}};
    return options;
  }
  // A missing field and a field without an error both give an empty string, so compare the result
  // with a non-empty message; an empty result proves nothing about the field being there.
  QString errorOf(const char* name) {
    auto* field = find<CustomTextFormField>(QString::fromLatin1(name));
    return field && field->errorText() ? *field->errorText() : QString();
  }
  QString zoneError() {
    // Visibility is asked relative to the page, so a label counts even if the window itself is not
    // on screen, while one hidden inside the page does not. The drop menu must exist, as the
    // pointer is not checked.
    for (QLabel* label : find("searchZone")->findChildren<QLabel*>())
      if (label->isVisibleTo(page()) && label->text() == QLatin1String("This Is Required"))
        return label->text();
    return {};
  }
  // An empty text matches any notice with that title. The whole list is scanned, so a match says
  // nothing about order or about how often the notice was given.
  bool told(const QString& title, const QString& text = {}) {
    for (const platform::Notice& notice : probe->told())
      if (notice.title == title && (text.isEmpty() || notice.text == text)) return true;
    return false;
  }
  // Null while the page has no grid, which lets tests poll it with QTRY_VERIFY until the results
  // are shown.
  DoctorGrid* grid() { return find<DoctorGrid>("doctorGrid"); }
  void typeInto(const char* name, const QString& text) {
    auto* editor = qobject_cast<QLineEdit*>(find<CustomTextFormField>(QString::fromLatin1(name))->editor());
    editor->setFocus();
    // With everything selected, insert() replaces the old text; otherwise it would add to it at
    // the cursor.
    editor->selectAll();
    if (text.isEmpty())
      editor->clear();
    else
      editor->insert(text);
  }
};
}  // namespace

class TestSurveySearch : public QObject {
  Q_OBJECT
 private slots:
  void refusedFormRepeatsAlike();
  void erasedTextCountsAsTyped();
  void resultPageSharesTheFormsController();
  void quickSearch();
  void noResult_data();
  void noResult();
  void popupAndDeletion_data();
  void popupAndDeletion();
  void homeSearchTab();
};

void TestSurveySearch::refusedFormRepeatsAlike() {
  Search s;
  s.openAlone("/AdvanceSearchView");
  auto* c = s.controller<SearchCon>();
  QVERIFY(c && s.find("searchButton"));
  // The same empty form is submitted three times to show that a refusal leaves nothing behind that
  // changes the next attempt: same status, same messages, same page.
  for (int attempt = 0; attempt < 3; ++attempt) {
    await(c->searchResponse());
    QVERIFY(c->status == Buttonstatus::error);
    QCOMPARE(s.zoneError(), QStringLiteral("This Is Required"));
    for (const char* field : {"searchName", "searchPharmacy", "searchSpeciality"})
      QCOMPARE(s.errorOf(field), QStringLiteral("Please fill either Name, Pharmacy or Speciality"));
    QCOMPARE(s.router().stackNames(), QStringList{"/AdvanceSearchView"});
  }
  // Checked after the loop, so it covers all three attempts: the refusal happens before any
  // request is sent.
  QCOMPARE(s.backend.count(kAdvanced), 0);
}

// Typing "x" and erasing it leaves an empty text that still counts as typed, so the search goes
// through although all three text fields are empty. An untouched form is refused, as the test
// above shows.
void TestSurveySearch::erasedTextCountsAsTyped() {
  Search s;
  s.openAlone("/AdvanceSearchView");
  auto* c = s.controller<SearchCon>();
  auto* zone = s.find<CustomDropMenu>("searchZone");
  zone->setSelectedItem(QStringLiteral("البصرة"));
  // The signal is emitted by hand to stand for the user's choice in the menu.
  emit zone->itemChosen(QStringLiteral("البصرة"));
  s.typeInto("searchPharmacy", QStringLiteral("x"));
  s.typeInto("searchPharmacy", QString());
  // An optional holding an empty string differs from an empty optional; this comparison fails if
  // nothing was recorded as typed.
  QCOMPARE(c->lastTypedText, std::optional<QString>(QString()));
  // Enter in the last field searches, as the button does.
  QTest::keyClick(s.find<CustomTextFormField>("searchSpeciality")->editor(), Qt::Key_Return);
  QTRY_COMPARE(s.router().stackNames(), (QStringList{"/AdvanceSearchView", "/AdvanceSearchResponseView"}));
  // Waiting for the request is needed before first() below, which requires a non-empty list.
  QTRY_COMPARE(s.backend.count(kAdvanced), 1);
  const RecordedRequest sent = s.backend.requestsTo(kAdvanced).first();
  // The name list proves that the erased field is still sent. The value check on "pharmacy" alone
  // could not tell an empty field from a null string, since QString compares the two as equal.
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "zone", "name", "pharmacy", "speciality"}));
  QCOMPARE(sent.field("zone"), QStringLiteral("البصرة"));
  QCOMPARE(sent.field("pharmacy"), QString(""));
}

void TestSurveySearch::resultPageSharesTheFormsController() {
  Search s;
  s.openAlone("/AdvanceSearchView");
  auto* form = s.controller<SearchCon>();
  // This text differs on purpose from the "A+ Cardio" passed to the result page, so the checks can
  // tell the page's arguments from the form's content, and show that the latter survives the
  // visit.
  form->specialityController.setText(QStringLiteral("Cardio"));
  s.open("/AdvanceSearchResponseView",
         QVariantMap{{"zone", "ميسان"}, {"name", "Omar"}, {"pharmacy", ""}, {"spe", "A+ Cardio"}});
  QTRY_VERIFY(s.grid());
  // Compares pointers: both pages must use the very same object, not two with equal content.
  QCOMPARE(s.controller<SearchCon>(), form);
  // The page's own arguments are sent, "spe" as "speciality", "+" intact.
  const RecordedRequest sent = s.backend.requestsTo(kAdvanced).first();
  QCOMPARE(sent.field("zone"), QStringLiteral("ميسان"));
  QCOMPARE(sent.field("speciality"), QStringLiteral("A+ Cardio"));
  QCOMPARE(form->searchResponseTable.doctors.size(), 2);
  s.router().back();
  QTRY_COMPARE(s.router().stackNames(), QStringList{"/AdvanceSearchView"});
  // Closing the result page must not destroy the controller, because the form below still uses it.
  QCOMPARE(s.controller<SearchCon>(), form);
  QCOMPARE(form->specialityController.text(), QStringLiteral("Cardio"));
}

void TestSurveySearch::quickSearch() {
  Search s;
  // No zone is passed, so the one expected in the request below comes from the session.
  s.open("/QuickSearchResponseView", QVariantMap{{"Quickname", "عمر"}});
  QTRY_VERIFY(s.grid());
  const RecordedRequest sent = s.backend.requestsTo(kQuick).first();
  QCOMPARE(sent.fieldNames(), (QStringList{"dbName", "zone", "searchTerm"}));
  QCOMPARE(sent.field("zone"), QStringLiteral("البصرة"));
  QCOMPARE(sent.field("searchTerm"), QStringLiteral("عمر"));
  platform::DataGrid* grid = s.grid()->grid();
  QCOMPARE(grid->model()->rowCount(), 2);
  QCOMPARE(grid->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Prescribed"));
  // A JSON null in the notes is shown as the word "null", not as an empty cell.
  QCOMPARE(grid->model()->index(0, 9).data().toString(), QStringLiteral("null"));
  QVERIFY(grid->columnsResizable());
  QCOMPARE(grid->summaryModel()->index(0, 0).data().toString(), QStringLiteral("Search results: 2 doctors"));
}

// Three ways to fail end in the same no-result content: valid JSON without success, an HTTP error
// with an empty body, and a body that does not parse despite status 200. The last column tells
// whether the route shows a picture, which also selects the expected wording.
void TestSurveySearch::noResult_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("picture");
  QTest::newRow("quick, another status")
      << "/QuickSearchResponseView" << QByteArray(R"({"status":"fail"})") << 200 << true;
  QTest::newRow("quick, HTTP error") << "/QuickSearchResponseView" << QByteArray("") << 500 << true;
  QTest::newRow("advanced, not JSON") << "/AdvanceSearchResponseView" << QByteArray("<html>") << 200 << false;
}

void TestSurveySearch::noResult() {
  QFETCH(QString, route);
  QFETCH(QByteArray, reply);
  QFETCH(int, status);
  QFETCH(bool, picture);
  Search s;
  // Replaces the successful replies from the constructor, and must come before the page opens,
  // because opening it starts the search.
  s.backend.script(kQuick, ScriptedReply::json(reply, status));
  s.backend.script(kAdvanced, ScriptedReply::json(reply, status));
  // One argument map serves both routes: the quick page is given its term, the advanced page its
  // zone.
  s.open(route, QVariantMap{{"Quickname", "x"}, {"zone", "البصرة"}});
  QTRY_VERIFY(s.find("noSearchResult"));
  QVERIFY(!s.find("searchLoading"));
  QCOMPARE(bool(s.find("noSearchResultPicture")), picture);
  if (picture) {
    // 300 high on the screen, drawn from as many pixels as the screen has there (the program runs
    // again at twice the scale, see cmake/survey.cmake).
    auto* label = s.find<QLabel>("noSearchResultPicture");
    const QPixmap shown = label->pixmap();
    // At a device pixel ratio of 2 the pixmap must be 600 pixels high, since 600 / 2 = 300.
    QCOMPARE(shown.deviceIndependentSize().height(), 300.0);
    QCOMPARE(shown.devicePixelRatio(), label->devicePixelRatioF());
    QCOMPARE(label->sizeHint().height(), 300);
  }
  QCOMPARE(s.find<QLabel>("noSearchResultText")->text(),
           picture
               ? QStringLiteral("Unfortunately, your search didn't return any results. Try using different "
                                "keywords or using advanced search.")
               : QStringLiteral("Unfortunately, your search didn't return any results. Try using different "
                                "keywords."));
}

// The quick page puts the question in the notice's title, the advanced page in its text under a
// fixed title. The empty text in the first row makes told() check the title alone.
void TestSurveySearch::popupAndDeletion_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  const QString question = QStringLiteral("Are you sure to delete عمر خالد from survey?");
  QTest::newRow("quick") << "/QuickSearchResponseView" << question << QString();
  QTest::newRow("advanced") << "/AdvanceSearchResponseView"
                            << "Attention !!" << question;
}

void TestSurveySearch::popupAndDeletion() {
  QFETCH(QString, route);
  QFETCH(QString, title);
  QFETCH(QString, text);
  Search s;
  s.open(route, QVariantMap{{"Quickname", "عمر"}, {"zone", "البصرة"}, {"name", "عمر"}});
  QTRY_VERIFY(s.grid());
  const SearchCon* c = s.controller<SearchCon>();
  QVERIFY(!s.grid()->openRowMenu(c->searchResponseTable.doctors[1], QPoint()));
  QMenu* menu = s.grid()->openRowMenu(c->searchResponseTable.doctors[0], QPoint());
  QVERIFY(menu);
  // The answer is queued before the action is triggered, so that it is ready when the question is
  // asked.
  s.host().feedback().answerNext(0);  // "Yes"
  menu->findChild<QAction*>("rowDelete")->trigger();
  menu->close();
  QTRY_COMPARE(s.backend.count(kDelete), 1);
  // 301 is the id of the first row, the one whose menu was opened.
  QCOMPARE(s.backend.requestsTo(kDelete).first().field("id"), QStringLiteral("301"));
  QVERIFY(s.told(title, text));
  QTRY_VERIFY(s.told("Success", "The selection has been deleted"));
  // The page is not reloaded: the doctor stays until the search runs again.
  QCOMPARE(s.grid()->grid()->model()->rowCount(), 2);
  QCOMPARE(s.backend.count(route == "/QuickSearchResponseView" ? kQuick : kAdvanced), 1);
}

void TestSurveySearch::homeSearchTab() {
  Search s;
  auto* bar = s.page()->findChild<platform::BottomBar*>();
  QVERIFY(bar);
  // No route is opened first: the fixture starts on the home screen, and the tap is simulated by
  // emitting the bar's signal.
  emit bar->tapped(3);
  QTRY_VERIFY(s.find("searchTab"));
  QVERIFY(s.find("searchTab")->findChild<QWidget*>("searchZone"));
  auto* c = s.controller<SearchCon>();
  QVERIFY(c);
  // Nothing is filled in, so the search is refused as on the standalone form, and the stack stays
  // at the home page.
  await(c->searchResponse());
  QCOMPARE(s.router().stackNames(), QStringList{"/home"});
}

QTEST_MAIN(TestSurveySearch)
#include "tst_survey_search.moc"
