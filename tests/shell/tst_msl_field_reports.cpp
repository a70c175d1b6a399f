// The MSL field reports: the authors, one author's reports by date group (the first group at the
// start and again after a delete), the author-only row menu, the form's evaluation rule and its
// insert and edit bodies.
#include "keyboard.h"
#include "screen_fixture.h"
#include "test_await.h"

#include "control/msl/field_by_name_con.h"
#include "control/msl/field_details_con.h"
#include "control/msl/field_report_form_con.h"
#include "model/class/field_model.h"
#include "model/design/customtextformfield.h"
#include "model/design/survey_design_list.h"
#include "view/msl/field_details_view.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/item_list.h"
#include "platform/widgets/searchable_dropdown.h"
#include "platform/widgets/typed_items.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
// Opens the field report pages through the router against a scripted backend, then checks what the
// pages hold and the exact order of the form fields in each recorded request. A case builds its
// own Screen, whose constructor scripts the authors, the date groups and the reports before a page
// is opened; a case that needs other replies scripts the same path again. Control then runs from a
// tap, or a direct controller call, to the request, and from the reply to the grid, the form or
// the message told. Waits precede the checks wherever a reply has to arrive first.
const char* kAuthors = "/API2/msl/field_by_name.php";
const char* kDates = "/API2/msl/field_date_group.php";
const char* kList = "/API2/msl/field_details.php";
const char* kInsert = "/API2/msl/field_insert.php";
const char* kEdit = "/API2/msl/field_edit.php";
const char* kDelete = "/API2/msl/field_delete.php";
const char* kUsers = "/API2/users/users.php";
const char* kDoctors = "/API2/report/drname.php";
const char* kItems = "/API2/report/report_item.php";
// Insert, edit and delete share this reply: a status alone, with no data.
const QByteArray kSuccess = R"({"status":"success"})";

// Builds one report as the server sends it; the row id, the representative and the author id vary.
// The ids and the evaluation are JSON numbers, not text, which rowsReadStrictly depends on. The
// day in field_date has no leading zero ("2026-12-3"), unlike the group dates, so the edit case
// can show that the form sends a date back as it was read.
QByteArray fieldRow(int id, const char* rep, int byId) {
  return QStringLiteral(
             R"({"field_id":%1,"field_date":"2026-12-3","field_med_rep_name":"%2","field_dr_name":"Hassan ALI",)"
             R"("field_zone":"Basra","field_region":"Centre","field_items":"Cardiomax 10 mg, ZORVEX",)"
             R"("field_evaluation":7,"field_notes":"Good visit","field_by":"Maryam","field_by_id":%3})")
      .arg(id)
      .arg(QString::fromUtf8(rep))
      .arg(byId)
      .toUtf8();
}

// Joins objects that are already serialized, with a comma before every one but the first: two rows
// give [a,b], and an empty list gives "data":[].
QByteArray rows(const QList<QByteArray>& list) {
  QByteArray body = R"({"status":"success","data":[)";
  for (int i = 0; i < list.size(); ++i) body += (i ? "," : "") + list[i];
  return body + "]}";
}

// Keeps the order of `texts`, which matters because the details page opens on the first group in
// the reply.
QByteArray dates(const QStringList& texts) {
  QList<QByteArray> list;
  for (const QString& text : texts) list << R"({"formatted_date":")" + text.toUtf8() + "\"}";
  return rows(list);
}

struct Screen : ScreenFixture {
  // The scripts are in place before a page is opened. The two reports listed belong to authors 17
  // and 40, so one grid holds a row of the author used by openDetails and a row of somebody else.
  explicit Screen(const QString& position = QStringLiteral("MSL")) : ScreenFixture(options(position)) {
    backend.script(kAuthors,
                   ScriptedReply::json(rows({fieldRow(1, "Ali Jasim", 17), fieldRow(2, "Sara", 40)})));
    backend.script(kDates, ScriptedReply::json(dates({"2026-12-10", "2026-12-03"})));
    backend.script(kList,
                   ScriptedReply::json(rows({fieldRow(5, "Ali Jasim", 17), fieldRow(6, "علي حسين", 40)})));
  }
  // Static because it runs while the base class is being constructed, before the members of Screen
  // exist.
  static Options options(const QString& position) {
    Options options;
    options.session = {{"username", "Maryam"}, {"position", position}, {"rule", "0"}};
    return options;
  }
  void openDetails() {
    // The userID given here comes back as the last field of the date and report requests.
    router().offAllNamed("/FieldDetailsView", QVariantMap{{"userID", "17"}, {"name", "Maryam"}});
    // Waits for the two reports scripted by the constructor. A case that scripts another number of
    // rows before opening has to open the page itself, as noDateGroupShowsNoData does.
    QTRY_VERIFY(details() && details()->grid()->rowCount() == 2);
  }
  // Null while a page of another type is shown, so a non-null result also proves that the details
  // page has opened.
  FieldDetailsView* details() const { return qobject_cast<FieldDetailsView*>(page()); }
  FieldDetailsCon* detailsCon() const { return controller<FieldDetailsCon>(); }
  FieldReportFormCon* form() const { return controller<FieldReportFormCon>(); }
  // Takes a grid row, not a report id: shown(0) is the report with id 5 after openDetails.
  FieldModel shown(int row) const { return platform::itemAs<FieldModel>(details()->grid()->recordAt(row)); }
  // Opens the dropdown `name`, waits for its list and taps the row that reads `text`.
  void choose(const QString& name, const QString& text) {
    auto* menu = find<platform::SearchableDropdownBase>(name);
    QVERIFY(menu);
    menu->openMenu();
    // The list view is looked up after this state is reached, since before it the menu may still
    // be waiting for its rows.
    QTRY_COMPARE(menu->menuState(), platform::SearchableDropdownBase::MenuState::List);
    auto* list = menu->menu()->findChild<QListView*>(QStringLiteral("dropdownList"));
    QVERIFY(list);
    // Compares the whole text, so "Ali" would not tap "Ali Jasim". The first match is tapped and
    // the loop left at once, because the tap may change or close the list being walked.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      if (index.data().toString() != text) continue;
      // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
      // list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
      return;
    }
    QFAIL(qPrintable(QStringLiteral("no row reads ") + text));
  }
};
}  // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// case: it fills the table from which the slot of the same name runs once per row.
class TestMslFieldReports : public QObject {
  Q_OBJECT
 private slots:
  void authorsAndTheirReports();
  void addButtonOnlyForMslStaff_data();
  void addButtonOnlyForMslStaff();
  void opensOnTheFirstDateGroup();
  void noDateGroupShowsNoData();
  void choosingADateLoadsIt();
  void onlyTheLatestDateChosenShows();
  void rowMenuOnlyForTheAuthor();
  void deleteReturnsToTheFirstGroup();
  void evaluationRule_data();
  void evaluationRule();
  void insertBodyInOrder();
  void anotherRepresentativeAndTheDoctor_data();
  void anotherRepresentativeAndTheDoctor();
  void doctorFieldKeepsItsPlaceForTab();
  void editBodyInOrderReloadsTheGroup();
  void rowsReadStrictly_data();
  void rowsReadStrictly();
};

void TestMslFieldReports::authorsAndTheirReports() {
  Screen s;
  s.open("/FieldByNameView");
  SurveyDesignList* list = nullptr;
  // The lookup is inside the condition so that it is made again on each try: the list does not
  // exist until the authors have arrived. The pointer found by the last try is the one used below.
  QTRY_VERIFY((list = s.find<SurveyDesignList>("surveyDesignList")) && list->count() == 2);
  // The label is field_by. Both rows hold "Maryam" there, while the first row's representative is
  // "Ali Jasim", so a label taken from the wrong field would show.
  QCOMPARE(list->labelAt(0), QStringLiteral("Maryam"));
  QCOMPARE(s.backend.requestsTo(kAuthors).first().fields, (Fields{{"dbName", "zorv"}}));
  // Row 1 is fieldRow(2, "Sara", 40): the details page must receive the author id 40, not the row
  // id 2.
  list->tapRow(1);
  QTRY_VERIFY(s.details());
  QCOMPARE(s.detailsCon()->userId(), QStringLiteral("40"));
  // first() needs a list that is not empty, so the request is awaited before its fields are read.
  QTRY_COMPARE(s.backend.count(kDates), 1);
  QCOMPARE(s.backend.requestsTo(kDates).first().fields, (Fields{{"dbName", "zorv"}, {"userID", "40"}}));
}

// The near miss matters here: "MSL Junior" has the button as "MSL" does, and "Medical Rep." has
// not.
void TestMslFieldReports::addButtonOnlyForMslStaff_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("shown");
  QTest::newRow("MSL") << "MSL" << true;
  QTest::newRow("MSL Junior") << "MSL Junior" << true;
  QTest::newRow("Medical Rep.") << "Medical Rep." << false;
}

void TestMslFieldReports::addButtonOnlyForMslStaff() {
  QFETCH(QString, position);
  QFETCH(bool, shown);
  Screen s(position);
  s.open("/FieldByNameView");
  // Waits for the page to finish loading. Without this, the row that expects no button could pass
  // merely because the page was not built yet.
  QTRY_VERIFY(s.controller<FieldByNameCon>() &&
              s.controller<FieldByNameCon>()->statusRequest() == StatusRequest::success);
  QCOMPARE(s.find("addFieldReport") != nullptr, shown);
}

void TestMslFieldReports::opensOnTheFirstDateGroup() {
  Screen s;
  s.openDetails();
  // No date has been chosen: this is the first entry of the scripted groups, 2026-12-10 before
  // 2026-12-03, and the report request carries it.
  QCOMPARE(s.detailsCon()->date(), QStringLiteral("2026-12-10"));
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"date", "2026-12-10"}, {"userID", "17"}}));
  QStringList headers;
  // The column order is checked along with the names. "Notes" stands before "Evaluation" here, the
  // reverse of their order in the JSON rows and in the request bodies.
  for (int column = 0; column < s.details()->grid()->model()->columnCount(); ++column)
    headers << s.details()->grid()->model()->headerData(column, Qt::Horizontal).toString();
  QCOMPARE(headers, (QStringList{"Date", "Med. Rep. Name", "Dr. Name", "Zone", "Region", "Items", "Notes",
                                 "Evaluation"}));
}

void TestMslFieldReports::noDateGroupShowsNoData() {
  Screen s;
  // Replaces the constructor's replies before the page opens, because the page asks for its groups
  // and reports on opening.
  s.backend.script(kDates, ScriptedReply::json(R"({"status":"success","data":[]})"));
  s.backend.script(kList, ScriptedReply::json(R"({"status":"fail","data":[]})"));
  s.router().offAllNamed("/FieldDetailsView", QVariantMap{{"userID", "17"}, {"name", "Maryam"}});
  QTRY_COMPARE(s.backend.count(kList), 1);
  // With no group to open, the reports are still asked for, and the text "No Data" itself travels
  // as the date.
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"date", "No Data"}, {"userID", "17"}}));
  // The groups reply says success with an empty list; the fail state comes from the reply to the
  // report request.
  QTRY_VERIFY(s.detailsCon()->statusRequest() == StatusRequest::fail);
}

void TestMslFieldReports::choosingADateLoadsIt() {
  Screen s;
  s.openDetails();
  // Forgets the requests recorded so far. Otherwise first() below would return the opening
  // request, for 2026-12-10, instead of the one made by the choice.
  s.backend.clear();
  // One row against the two already shown, so the wait for a row count of 1 cannot be met by the
  // old reports.
  s.backend.script(kList, ScriptedReply::json(rows({fieldRow(9, "Sara", 17)})));
  s.choose("fieldDateMenu", "2026-12-03");
  QTRY_COMPARE(s.details()->grid()->rowCount(), 1);
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"date", "2026-12-03"}, {"userID", "17"}}));
}

void TestMslFieldReports::onlyTheLatestDateChosenShows() {
  Screen s;
  s.openDetails();
  // The reports of the group chosen first are held back until those of the next one have shown.
  s.backend.handle(kList, [](const RecordedRequest& request) {
    // Answers by the date asked for and not by order of arrival: 2026-12-03 is answered at once
    // and another date is held until releaseHeld.
    if (request.field("date") == QLatin1String("2026-12-03"))
      return ScriptedReply::json(rows({fieldRow(9, "Sara", 17)}));
    ScriptedReply earlier = ScriptedReply::json(rows({fieldRow(7, "Omar", 17), fieldRow(8, "Huda", 17)}));
    earlier.held = true;
    return earlier;
  });
  // The choices as the date menu makes them.
  s.detailsCon()->setDate("2026-11-26");
  // The task is kept so that the case can later wait for this very load to end.
  QCoro::Task<> earlier = s.detailsCon()->getData();
  // The first request must have reached the backend with its own date before the date changes;
  // otherwise the two loads might not overlap.
  QTRY_COMPARE(s.backend.heldCount(), 1);
  s.detailsCon()->setDate("2026-12-03");
  platform::spawn("the later group", s.detailsCon()->getData());
  // One row means that the later group has shown, since the opening list and the held reply have
  // two rows each.
  QTRY_COMPARE(s.details()->grid()->rowCount(), 1);
  QCOMPARE(s.backend.releaseHeld(), 1);
  // Waits until the late reply has been dealt with. Checked sooner, the grid would hold "Sara"
  // even if the late reply were about to replace her with "Omar" and "Huda".
  await(std::move(earlier));
  QCOMPARE(s.detailsCon()->date(), QStringLiteral("2026-12-03"));
  QCOMPARE(s.details()->grid()->rowCount(), 1);
  QCOMPARE(s.shown(0).medRepName, QStringLiteral("Sara"));
  QVERIFY(s.detailsCon()->statusRequest() == StatusRequest::success);
}

void TestMslFieldReports::rowMenuOnlyForTheAuthor() {
  Screen s;
  s.openDetails();
  // Row 1 was written by author 40, so a null menu is expected; row 0, by author 17, gets one.
  QVERIFY(!s.details()->openRowMenu(s.details()->grid()->recordAt(1), QPoint()));
  QMenu* menu = s.details()->openRowMenu(s.details()->grid()->recordAt(0), QPoint());
  QVERIFY(menu);
  menu->close();
}

void TestMslFieldReports::deleteReturnsToTheFirstGroup() {
  Screen s;
  s.openDetails();
  // Changes the date without loading its reports: the grid still holds the opening rows, so
  // shown(0) is report 5. It also makes the date differ from the first group, without which the
  // return to that group could not be seen.
  s.detailsCon()->setDate("2026-12-03");
  s.backend.clear();
  // The group shown had its last report deleted: the fresh list starts with another one.
  s.backend.script(kDates, ScriptedReply::json(dates({"2026-12-10"})));
  s.backend.script(kDelete, ScriptedReply::json(kSuccess));
  // The answer is set up before the question is asked, so that confirmDelete finds it waiting.
  s.host().feedback().answerNext(0);  // "Yes"
  s.detailsCon()->confirmDelete(s.shown(0));
  // Two messages: the question and then the success text. As the second comes last, the requests
  // checked below have been made by then.
  QTRY_COMPARE(s.probe->told().size(), 2);
  QCOMPARE(s.probe->told().first().title, QStringLiteral("Are you sure to delete this Ali Jasim?"));
  QCOMPARE(s.backend.requestsTo(kDelete).first().fields, (Fields{{"dbName", "zorv"}, {"fieldID", "5"}}));
  // The first group of the fresh list, asked for before "Success".
  QCOMPARE(s.backend.requestsTo(kList).first().fields,
           (Fields{{"dbName", "zorv"}, {"date", "2026-12-10"}, {"userID", "17"}}));
  // The controller's own date has moved from 2026-12-03 to the first group as well, so the date it
  // holds agrees with the reports it asked for.
  QCOMPARE(s.detailsCon()->date(), QStringLiteral("2026-12-10"));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("The selection has been deleted"));
}

// The rule takes whole numbers up to and including 10: 10 passes and 11 is refused. Nothing at
// all, zero and negative numbers pass too. 1.5 gets the same message as letters, not the one about
// size.
void TestMslFieldReports::evaluationRule_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("message");  // empty: valid
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("ten") << "10"
                       << "";
  QTest::newRow("negative") << "-3"
                            << "";
  QTest::newRow("zero") << "0"
                        << "";
  QTest::newRow("eleven") << "11"
                          << "Please enter 10 or less";
  QTest::newRow("fraction") << "1.5"
                            << "Enter only number";
  QTest::newRow("letters") << "abc"
                           << "Enter only number";
}

void TestMslFieldReports::evaluationRule() {
  QFETCH(QString, value);
  QFETCH(QString, message);
  // A valid value yields no message; value_or turns that into the empty text used in the table.
  // The rule is static, so no page or backend is needed.
  QCOMPARE(FieldReportFormCon::validateEvaluation(value).value_or(QString()), message);
}

void TestMslFieldReports::insertBodyInOrder() {
  Screen s;
  s.backend.script(
      kUsers,
      ScriptedReply::json(
          R"({"status":"success","data":[{"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"}]})"));
  s.backend.script(
      kDoctors,
      ScriptedReply::json(
          R"({"status":"success","data":[{"survey_id":101,"survey_name":"Hassan ALI","survey_region":"Centre","survey_pharmacy":"Al-Shifa","survey_class":"A","survey_speciality":"Cardiology","survey_zone":"Basra"}]})"));
  s.backend.script(
      kItems,
      ScriptedReply::json(
          R"({"status":"success","data":[{"report_item_name":"Cardiomax 10 mg"},{"report_item_name":"ZORVEX"}]})"));
  s.backend.script(kInsert, ScriptedReply::json(kSuccess));
  s.open("/FieldByNameView");
  QTRY_VERIFY(s.find<QPushButton>("addFieldReport"));
  QTest::mouseClick(s.find<QPushButton>("addFieldReport"), Qt::LeftButton);
  QTRY_VERIFY(s.form());
  s.form()->date.setText("2026-12-14");
  // The row chosen gives the form both the name and the zone: "Ali Jasim" is of Basra, and that
  // zone starts the doctor request awaited next.
  s.choose("userPicker", "Ali Jasim");
  // The representative's zone fills the doctor cache; then the doctor is typed and chosen.
  QTRY_COMPARE(s.backend.count(kDoctors), 1);
  platform::AutocompleteField* doctor = nullptr;
  // The field is looked up on each try because it is built again once the doctors are loaded; a
  // pointer taken earlier could be to the old field.
  QTRY_VERIFY((doctor = s.page()->findChild<platform::AutocompleteField*>()) && doctor->isVisible());
  doctor->editor()->setFocus();
  QTest::keyClicks(doctor->editor(), "Hassan");
  platform::ItemListView* suggestions = nullptr;
  // Waits until the typed text has brought up exactly one suggestion, so that the click on index 0
  // cannot meet an empty list.
  QTRY_VERIFY((suggestions = doctor->suggestionList()) && suggestions->isVisible() &&
              suggestions->model()->rowCount() == 1);
  QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {},
                    suggestions->visualRect(suggestions->model()->index(0, 0)).center());
  // The choice also brings the doctor's zone and region, which nothing here types: "Basra" and
  // "Centre" in the body below come from it.
  QTRY_COMPARE(s.form()->drName.text(), QStringLiteral("Hassan ALI"));
  // A tap in the multiple choice list marks the product; the form's items are checked after
  // confirm() has handed the names over.
  s.choose("productPicker", "ZORVEX");
  s.find<platform::SearchableMultiDropdown>("productPicker")->confirm();  // "OK"
  QTRY_COMPARE(s.form()->items.text(), QStringLiteral("ZORVEX"));
  s.form()->notes.setText("زيارة مشتركة");
  // The recorded requests go but the scripted replies stay: kInsert, scripted above, still
  // answers. The counts below start from here.
  s.backend.clear();
  await(s.form()->sendReport());
  // The evaluation was left empty and is still sent, as an empty field in its place. The last two
  // fields name the author from the session, not the representative chosen.
  QCOMPARE(s.backend.requestsTo(kInsert).first().fields, (Fields{{"dbName", "zorv"},
                                                                 {"date", "2026-12-14"},
                                                                 {"medRepName", "Ali Jasim"},
                                                                 {"drName", "Hassan ALI"},
                                                                 {"zone", "Basra"},
                                                                 {"region", "Centre"},
                                                                 {"items", "ZORVEX"},
                                                                 {"evaluation", ""},
                                                                 {"notes", "زيارة مشتركة"},
                                                                 {"by", "Maryam"},
                                                                 {"byID", "17"}}));
  QTRY_COMPARE(s.probe->told().last().text, QStringLiteral("The report has been inserted successfully"));
  // The authors are asked for again after the insert. The count is 1 because the page's first load
  // was forgotten by clear().
  QTRY_COMPARE(s.backend.count(kAuthors), 1);
}

void TestMslFieldReports::anotherRepresentativeAndTheDoctor_data() {
  QTest::addColumn<QString>("representative");
  QTest::addColumn<bool>("keeps");
  QTest::newRow("of the doctor's zone") << "Zaid Karim" << true;
  QTest::newRow("of another zone") << "Omar Younis" << false;
}

// A Basra doctor is chosen for a Basra representative; then another representative is chosen. One
// of Basra keeps the doctor; one of Nineveh does not: the doctor, his zone and region go, the field
// is empty again and the form is refused until a doctor of Nineveh is chosen.
void TestMslFieldReports::anotherRepresentativeAndTheDoctor() {
  QFETCH(QString, representative);
  QFETCH(bool, keeps);
  Screen s;
  s.backend.script(
      kUsers, ScriptedReply::json(R"({"status":"success","data":[)"
                                  R"({"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"},)"
                                  R"({"users_id":5,"users_name":"Zaid Karim","users_zone":"Basra"},)"
                                  R"({"users_id":6,"users_name":"Omar Younis","users_zone":"Nineveh"}]})"));
  s.backend.script(
      kDoctors,
      ScriptedReply::json(
          R"({"status":"success","data":[{"survey_id":101,"survey_name":"Hassan ALI","survey_region":"Centre","survey_pharmacy":"Al-Shifa","survey_class":"A","survey_speciality":"Cardiology","survey_zone":"Basra"}]})"));
  s.open("/FieldReportFormView");
  QTRY_VERIFY(s.form());
  s.choose("userPicker", "Ali Jasim");
  QTRY_COMPARE(s.backend.count(kDoctors), 1);
  platform::AutocompleteField* doctor = nullptr;
  QTRY_VERIFY((doctor = s.page()->findChild<platform::AutocompleteField*>()) && doctor->isVisible());
  doctor->editor()->setFocus();
  QTest::keyClicks(doctor->editor(), "Hassan");
  platform::ItemListView* suggestions = nullptr;
  QTRY_VERIFY((suggestions = doctor->suggestionList()) && suggestions->isVisible() &&
              suggestions->model()->rowCount() == 1);
  QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {},
                    suggestions->visualRect(suggestions->model()->index(0, 0)).center());
  QTRY_COMPARE(s.form()->drName.text(), QStringLiteral("Hassan ALI"));

  s.choose("userPicker", representative);
  // Compared without waiting: the name is expected in the form as soon as the choice has been
  // made.
  QCOMPARE(s.form()->medRepName.text(), representative);
  // drSearch is the text in the search field and drName the doctor chosen. The four are compared
  // together because they must stay or go together: a zone left without its doctor would be sent
  // in the body.
  const QStringList doctorFields{s.form()->drName.text(), s.form()->drSearch.text(), s.form()->zone.text(),
                                 s.form()->region.text()};
  const QStringList expected =
      keeps ? QStringList{"Hassan ALI", "Hassan ALI", "Basra", "Centre"} : QStringList{"", "", "", ""};
  QCOMPARE(doctorFields, expected);
  // The field shows what the form holds.
  QTRY_VERIFY((doctor = s.page()->findChild<platform::AutocompleteField*>()) && doctor->isVisible());
  QCOMPARE(doctor->editor()->text(), keeps ? QStringLiteral("Hassan ALI") : QString());
  // The rest concerns the representative of another zone, for whom the form is now without a
  // doctor.
  if (keeps) return;
  // Fills the other fields that could hold the form back, so that the missing doctor is what
  // refuses it. The evaluation may stay empty.
  s.form()->date.setText("2026-12-14");
  s.form()->items.setText("ZORVEX");
  s.form()->notes.setText("visit");
  s.backend.clear();
  await(s.form()->sendReport());
  // Zero requests: the form is stopped by its validation before anything is sent.
  QCOMPARE(s.backend.count(kInsert), 0);
  auto* error = s.page()->findChild<QLabel*>(QStringLiteral("mslDoctorError"));
  QVERIFY(error && error->isVisible());
  QCOMPARE(error->text(), QStringLiteral("Please select the name of the doctor"));
}

// The doctor field is built again once the chosen representative's doctors are loaded; Tab still
// goes from "Med. Rep. Name" to "Doctor Name" and on to the products, and Shift+Tab back.
void TestMslFieldReports::doctorFieldKeepsItsPlaceForTab() {
  Screen s;
  s.backend.script(
      kUsers,
      ScriptedReply::json(
          R"({"status":"success","data":[{"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"}]})"));
  // An empty list is enough here: the field is built again when the load ends, whether or not
  // doctors came.
  s.backend.script(kDoctors, ScriptedReply::json(R"({"status":"success","data":[]})"));
  s.open("/FieldReportFormView");
  QTRY_VERIFY(s.form());
  s.choose("userPicker", "Ali Jasim");
  QTRY_COMPARE(s.backend.count(kDoctors), 1);
  // The request being counted does not mean that its reply was read. While the load lasts the
  // doctor field may yet be replaced, and the pointer taken below would go stale.
  QTRY_VERIFY(!s.form()->doctors.loading.get());
  platform::AutocompleteField* doctor = nullptr;
  QTRY_VERIFY((doctor = s.page()->findChild<platform::AutocompleteField*>()) && doctor->isVisible());
  QWidget* window = &s.app->window();
  // Keyboard focus needs an active window, so this comes before setFocus and the key presses.
  QVERIFY(activate(window));
  // Focus rests on the line edit inside the dropdown, not on the dropdown, so the inner widgets
  // are compared with focused().
  QWidget* users = s.find("userPicker")->findChild<QLineEdit*>("dropdownField");
  QWidget* products = s.find("productPicker")->findChild<QLineEdit*>("dropdownField");
  users->setFocus();
  QTRY_COMPARE(focused(), users);
  press(window, Qt::Key_Tab);
  QCOMPARE(focused(), doctor->editor());
  press(window, Qt::Key_Tab);
  QCOMPARE(focused(), products);
  press(window, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), doctor->editor());
  press(window, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), users);
}

void TestMslFieldReports::editBodyInOrderReloadsTheGroup() {
  Screen s;
  s.openDetails();
  // Sets the second group without loading it, so that a reload of the group shown can be told from
  // a return to the first group.
  s.detailsCon()->setDate("2026-12-03");
  s.backend.script(kEdit, ScriptedReply::json(kSuccess));
  // Started without waiting for its end, because the form it opens has to be found and filled in
  // meanwhile.
  platform::spawn("edit", s.detailsCon()->editReport(s.shown(0)));
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->isEdit, true);
  s.form()->evaluation.setText("9");
  s.backend.clear();
  await(s.form()->sendReport());
  // The body is that of the insert with fieldID added at the end. The evaluation is the new 9 in
  // place of 7; the other values go back as they were read, the date still as "2026-12-3".
  QCOMPARE(s.backend.requestsTo(kEdit).first().fields, (Fields{{"dbName", "zorv"},
                                                               {"date", "2026-12-3"},
                                                               {"medRepName", "Ali Jasim"},
                                                               {"drName", "Hassan ALI"},
                                                               {"zone", "Basra"},
                                                               {"region", "Centre"},
                                                               {"items", "Cardiomax 10 mg, ZORVEX"},
                                                               {"evaluation", "9"},
                                                               {"notes", "Good visit"},
                                                               {"by", "Maryam"},
                                                               {"byID", "17"},
                                                               {"fieldID", "5"}}));
  QTRY_COMPARE(s.probe->told().last().text, QStringLiteral("The report has been updated successfully"));
  // The group shown reloads, not the first one.
  QTRY_COMPARE(s.backend.count(kList), 1);
  // No group request at all: unlike a delete, an edit leaves the groups as they are. Field 1 of
  // the report request is its date, after dbName.
  QCOMPARE(s.backend.count(kDates), 0);
  QCOMPARE(s.backend.requestsTo(kList).first().fields.at(1).second, QStringLiteral("2026-12-03"));
}

// An empty key leaves the row as sent. Undefined stands for a key that is missing and Null for a
// key that is there but holds null; both must be refused, as must a number sent as text.
void TestMslFieldReports::rowsReadStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QJsonValue>("value");
  QTest::addColumn<bool>("reads");
  QTest::newRow("as sent") << QString() << QJsonValue() << true;
  QTest::newRow("evaluation as text") << "field_evaluation" << QJsonValue("7") << false;
  QTest::newRow("no notes") << "field_notes" << QJsonValue(QJsonValue::Undefined) << false;
  QTest::newRow("author id null") << "field_by_id" << QJsonValue(QJsonValue::Null) << false;
}

void TestMslFieldReports::rowsReadStrictly() {
  QFETCH(QString, key);
  QFETCH(QJsonValue, value);
  QFETCH(bool, reads);
  QJsonObject row = QJsonDocument::fromJson(fieldRow(3, "Sara", 17)).object();
  if (!key.isEmpty()) {
    if (value.isUndefined())
      row.remove(key);
    else
      row.insert(key, value);
  }
  if (!reads) {
    // A bad row throws instead of being read with a default value.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FieldModel::fromJson(row));
    return;
  }
  const FieldModel report = FieldModel::fromJson(row);
  QStringList keys;
  // The key order is checked by itself, because the comparison of JSON objects below does not
  // depend on order.
  for (const auto& [name, field] : report.toJson()) keys << name;
  QCOMPARE(keys, (QStringList{"field_id", "field_date", "field_med_rep_name", "field_dr_name", "field_zone",
                              "field_region", "field_items", "field_evaluation", "field_notes", "field_by",
                              "field_by_id"}));
  // Reading and writing back must give the same row, types included: 7 stays a number and does not
  // become "7".
  QCOMPARE(toJsonObject(report.toJson()), row);
}

// Supplies main(). The include after it brings in the meta-object code, needed here because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMslFieldReports)
#include "tst_msl_field_reports.moc"
