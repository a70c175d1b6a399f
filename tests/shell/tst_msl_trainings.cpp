// The MSL trainings: the trainee list with its search and its reload on clear, the summary counted
// on the device, the sessions with their rights, the form's cross-field check, the insert (with the
// network time) and the edit (with none).
#include "long_search.h"
#include "picture_checks.h"
#include "screen_fixture.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/msl/training_data_con.h"
#include "control/msl/training_form_con.h"
#include "control/msl/training_more_details_con.h"
#include "control/msl/view_training_details_con.h"
#include "model/class/training_data_model.h"
#include "model/design/customtextformfield.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "model/msl/training_summary.h"
#include "view/msl/view_training_details_view.h"

#include "platform/feedback/feedback.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/searchable_dropdown.h"
#include "platform/widgets/typed_items.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
// These paths are the keys of the fake backend: a reply is scripted under one, and requests are
// counted and read back under the same one. A path that differs from what a controller posts to
// leaves its script unused and its count at zero.
const char* kTrainees = "/API2/msl/training_data.php";
const char* kSummary = "/API2/msl/training_details.php";
const char* kSessions = "/API2/msl/training_more_details.php";
const char* kInsert = "/API2/msl/training_insert.php";
const char* kEdit = "/API2/msl/training_edit.php";
const char* kDelete = "/API2/msl/training_delete.php";
const char* kUsers = "/API2/users/users.php";
const char* kItems = "/API2/report/report_item.php";
const QByteArray kSuccess = R"({"status":"success"})";

// Builds one row as the server sends it. The evaluation goes in without quotes, so it is a JSON
// number, which the strict reading at the end depends on. The name and type are pasted in
// unescaped, so they must hold no quote or backslash. The date keeps its unpadded day,
// "2026-12-1", and the tests expect it back in just that form.
QByteArray sessionRow(int id, int userId, const char* name, const char* type, int evaluation) {
  return QStringLiteral(
             R"({"training_id":%1,"training_user_id":%2,"training_timestamp":"2026-12-01 10:30:00",)"
             R"("training_date":"2026-12-1","training_name":"%3","training_zone":"Basra",)"
             R"("training_product":"Cardiomax 10 mg, ZORVEX","training_type":"%4","training_evaluation":%5,)"
             R"("training_trainer":"Maryam"})")
      .arg(id)
      .arg(userId)
      .arg(QString::fromUtf8(name), QString::fromUtf8(type))
      .arg(evaluation)
      .toUtf8();
}

// Wraps ready-made rows in a success reply. The comma goes before each row but the first, so one
// row gives no stray comma and an empty list gives "data":[].
QByteArray rows(const QList<QByteArray>& list) {
  QByteArray body = R"({"status":"success","data":[)";
  for (int i = 0; i < list.size(); ++i) body += (i ? "," : "") + list[i];
  return body + "]}";
}

// Training ids and user ids are shifted by one on purpose of telling them apart: Sara, at index 1,
// is training 4 of user 5. Her row is a role play with evaluation 8, so the edit tests can save it
// without first mending it.
const QByteArray kSessionRows =
    rows({sessionRow(3, 4, "ali jasim", "Training", 0), sessionRow(4, 5, "Sara", "Role Play", 8)});

// Opens a signed-in app whose trainee list and sessions page both have an answer waiting. A test
// that needs other rows scripts the same path again after construction and before the page opens,
// since opening is what loads.
struct Screen : ScreenFixture {
  explicit Screen(const QString& position = QStringLiteral("MSL")) : ScreenFixture(options(position)) {
    backend.script(kTrainees, ScriptedReply::json(kSessionRows));
    backend.script(kSessions, ScriptedReply::json(kSessionRows));
  }
  // Static because it runs before the base fixture exists. The position decides which buttons are
  // built, and the username comes back as the trainer in the insert body. A test that needs more
  // options starts from this set and adds to it.
  static Options options(const QString& position) {
    Options options;
    options.session = {{"username", "Maryam"}, {"position", position}, {"rule", "0"}};
    return options;
  }
  // The three lookups give null until the page that owns the controller is up, so callers wait
  // with QTRY_VERIFY on the pointer before they use it.
  TrainingDataCon* listCon() const { return controller<TrainingDataCon>(); }
  TrainingFormCon* form() const { return controller<TrainingFormCon>(); }
  TrainingMoreDetailsCon* sessionsCon() const { return controller<TrainingMoreDetailsCon>(); }
  // Reads the names left after the search, not the full list. It goes through listCon() unguarded,
  // so the list page must be open and its controller found first.
  QStringList shownNames() const {
    QStringList names;
    for (const QVariant& item : listCon()->shown()) names << platform::itemAs<TrainingDataModel>(item).name;
    return names;
  }
  // Picks a row the way a user does: open the menu, wait for its rows, click the one that reads
  // exactly `text`. On a multiple-choice dropdown this marks the row, and the caller then calls
  // confirm(). A failed check returns from this helper, not from the test that called it.
  void choose(const QString& name, const QString& text) {
    auto* menu = find<platform::SearchableDropdownBase>(name);
    QVERIFY(menu);
    menu->openMenu();
    // The menu may still be waiting for its items when it opens; walking the rows before it
    // reaches the List state could find none.
    QTRY_COMPARE(menu->menuState(), platform::SearchableDropdownBase::MenuState::List);
    auto* list = menu->menu()->findChild<QListView*>(QStringLiteral("dropdownList"));
    QVERIFY(list);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      if (index.data().toString() != text) continue;
      // visualRect is given in the viewport's coordinates, so the click goes to the viewport and
      // not to the list view around it.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
      return;
    }
    QFAIL(qPrintable(QStringLiteral("no row reads ") + text));
  }
};
}  // namespace

// QtTest runs the private slots in turn, and a slot ending in _data supplies the rows for the one
// named without it. Tests that need a page build their own fixture, so no replies, counts or login
// carry over from one to the next.
class TestMslTrainings : public QObject {
  Q_OBJECT
 private slots:
  void searchNarrowsOnTheDevice();
  void clearReloads();
  void aLongListIsSearchedOnAWorker_data() { addLongSearches(); }
  void aLongListIsSearchedOnAWorker();
  void noTraineeShowsTheSearchOverNoData();
  void firstLoadOfflineShowsNoData();
  void rowOpensTheSummary();
  void summaryValuesStandBesideTheirLabels_data();
  void summaryValuesStandBesideTheirLabels();
  void summaryOfflineShowsNoData();
  void summary_data();
  void summary();
  void rightsFollowMslVisibility_data();
  void rightsFollowMslVisibility();
  void deleteAsksThenReloads();
  void sessionsAreDrawnAsTheyShow();
  void evaluationRule_data();
  void evaluationRule();
  void insertBodyInOrderWithTheTime();
  void editSendsNoTimeAndAsksForNone();
  void failedSaveTellsAndStays();
  void rowsReadStrictly_data();
  void rowsReadStrictly();
};

// Calls filterData directly, so this checks the narrowing itself and not the typing; the long-list
// test goes through the field.
void TestMslTrainings::searchNarrowsOnTheDevice() {
  Screen s;
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::success);
  QCOMPARE(s.shownNames(), (QStringList{"ali jasim", "Sara"}));
  // Upper case finds "ali jasim", so the match ignores case.
  s.listCon()->filterData("ALI");
  QCOMPARE(s.shownNames(), QStringList{"ali jasim"});
  s.listCon()->filterData("zzz");
  QVERIFY(s.shownNames().isEmpty());
  // An empty search brings both names back in their first order, which shows that narrowing leaves
  // the loaded list whole.
  s.listCon()->filterData("");
  QCOMPARE(s.shownNames(), (QStringList{"ali jasim", "Sara"}));
  // One request in all, the one made by opening: none of the three searches went to the server.
  QCOMPARE(s.backend.count(kTrainees), 1);
  QCOMPARE(s.find<SurveyDesignList>("surveyDesignList")->count(), 2);
}

void TestMslTrainings::clearReloads() {
  Screen s;
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::success);
  // The field's text and the narrowed list are set separately, so that the clear button has both
  // to undo.
  s.listCon()->search.setText("sar");
  s.listCon()->filterData("sar");
  QTest::mouseClick(s.find<QWidget>("trainingSearchClear"), Qt::LeftButton);
  // The second request is the reload, the first having come from opening. A clear that merely
  // emptied the search on the device would leave this at 1.
  QTRY_COMPARE(s.backend.count(kTrainees), 2);
  QCOMPARE(s.listCon()->search.text(), QString());
  QTRY_COMPARE(s.shownNames(), (QStringList{"ali jasim", "Sara"}));
}

// Trainees enough to be searched on a worker; the clear button empties the search and loads again.
void TestMslTrainings::aLongListIsSearchedOnAWorker() {
  const QStringList names = numberedNames("Record", kLongSearchRows);
  // The reloaded list has other names and 500 fewer rows, so both the names and the count tell it
  // from the first list.
  const QStringList reloaded = numberedNames("Newcomer", kLongSearchRows - 500);
  // Turns names into a reply, numbering rows from 1 and using the number for both the training and
  // the user, so no two rows share an id.
  const auto rowsOf = [](const QStringList& names) {
    QList<QByteArray> sessions;
    for (int i = 0; i < names.size(); ++i)
      sessions << sessionRow(i + 1, i + 1, names[i].toUtf8().constData(), "Training", 0);
    return ScriptedReply::json(rows(sessions));
  };
  Screen s;
  // Replaces the fixture's two rows, and has to come before open(), which sends the first load.
  s.backend.script(kTrainees, rowsOf(names));
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::success);
  // Hands the shared check four ways into this page: type a search, read the controller's rows,
  // count the drawn rows, and reload.
  SearchedScreen screen;
  // The search field wraps: its editor is a plain text edit.
  screen.type = [&s](const QString& text) {
    // Setting the text in the editor itself runs the field's own change handling, where filterData
    // would step past it.
    qobject_cast<QPlainTextEdit*>(s.find<CustomTextFormField>("trainingSearch")->editor())
        ->setPlainText(text);
  };
  // One reads the controller and the other the list widget, so a drawn list that lags behind the
  // search shows up as a difference.
  screen.shown = [&s] { return s.shownNames(); };
  screen.listed = [&s] { return s.find<SurveyDesignList>("surveyDesignList")->count(); };
  screen.reload = [&] {
    // The new reply is in place before the click, because the click is what asks for it.
    s.backend.script(kTrainees, rowsOf(reloaded));
    QTest::mouseClick(s.find<QWidget>("trainingSearchClear"), Qt::LeftButton);
  };
  checkLongSearch(screen, names, reloaded);
}

void TestMslTrainings::noTraineeShowsTheSearchOverNoData() {
  Screen s;
  // A success reply with no rows counts as a successful load, so the controller's status alone
  // can't tell an empty list; the picture widget gets the fail status instead, while the search
  // stays on show.
  s.backend.script(kTrainees, ScriptedReply::json(R"({"status":"success","data":[]})"));
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::success);
  QVERIFY(s.find("trainingSearch") && s.find("trainingSearch")->isVisibleTo(s.page()));
  QVERIFY(s.find<HandlingWidget>("trainingNoData")->status() == StatusRequest::fail);
}

void TestMslTrainings::firstLoadOfflineShowsNoData() {
  Screen s;
  // The server goes away before the page opens, so the very first load fails and there are no
  // earlier rows to fall back on.
  s.backend.stopListening();
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::fail);
  QCOMPARE(s.probe->told().last().title, QStringLiteral("No Internet"));
  // Restricted to direct children, so a picture nested deeper, such as one inside another widget
  // of the page, doesn't satisfy the check.
  auto* picture = s.find("trainingState")->findChild<QLabel*>("noDataPicture", Qt::FindDirectChildrenOnly);
  QVERIFY(picture && picture->isVisibleTo(s.page()));
  // The device-independent size divides out the screen's scale: a pixmap 400 pixels high at scale
  // 2 still gives 200.
  QCOMPARE(picture->pixmap().deviceIndependentSize().height(), 200.0);
}

void TestMslTrainings::summaryOfflineShowsNoData() {
  Screen s;
  s.backend.stopListening();
  // The id is passed as text along with the name, since this page is opened here directly and not
  // by tapping a trainee.
  s.open("/ViewTrainingDetailsView", QVariantMap{{"id", "5"}, {"name", "Sara"}});
  QTRY_VERIFY(s.controller<ViewTrainingDetailsCon>() &&
              s.controller<ViewTrainingDetailsCon>()->statusRequest() == StatusRequest::fail);
  auto* picture =
      s.find("trainingSummaryState")->findChild<QLabel*>("noDataPicture", Qt::FindDirectChildrenOnly);
  QVERIFY(picture && picture->isVisibleTo(s.page()));
  QCOMPARE(picture->pixmap().deviceIndependentSize().height(), 200.0);
}

void TestMslTrainings::summaryValuesStandBesideTheirLabels_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<Qt::LayoutDirection>("direction");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<QString>("zone");
  // Each zone is written in the script that runs against its layout: Arabic in the two
  // left-to-right rows, Latin in the right-to-left one. That is where a label aligned by its
  // text's own direction would drift to the far edge.
  QTest::newRow("wide, left to right") << 1280 << Qt::LeftToRight << false << "البصرة";
  QTest::newRow("wide, right to left") << 1280 << Qt::RightToLeft << true << "Basra";
  QTest::newRow("narrow, left to right") << 360 << Qt::LeftToRight << true << "البصرة";
}

// An Arabic name and zone are drawn right after "Name: " and "Zone: ", on the side the line reads
// on from, not at the card's far edge; in a right-to-left layout a Latin zone too.
void TestMslTrainings::summaryValuesStandBesideTheirLabels() {
  QFETCH(int, width);
  QFETCH(Qt::LayoutDirection, direction);
  QFETCH(bool, dark);
  QFETCH(QString, zone);
  // The direction belongs to the whole application and is set before the widgets are built. The
  // guard puts it back even when a failed check returns early, so later tests aren't mirrored.
  // Being declared before the fixture, it runs after the page is torn down.
  QApplication::setLayoutDirection(direction);
  const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  // Uses the plain fixture, since Screen takes a position and nothing else, while this test needs
  // the dark mode and the window size too. The summary is therefore the one reply scripted here.
  ScreenFixture::Options options = Screen::options(QStringLiteral("MSL"));
  options.session.insert("isDarkMode", dark);
  options.windowSize = QSize(width, 760);
  ScreenFixture s(options);
  s.backend.script(
      kSummary,
      ScriptedReply::json(rows({R"({"concatenated_type":"Role Play","concatenated_item":"ZORVEX",)"
                                R"("average_evaluation":"8.0000","training_name":"سارة علي",)"
                                R"("training_zone":")" +
                                zone.toUtf8() + R"(","training_date":"2026-12-1","training_user_id":5})"})));
  s.open("/ViewTrainingDetailsView", QVariantMap{{"id", "5"}, {"name", "سارة علي"}});
  QWidget* card = nullptr;
  // The lookup sits inside the condition so that each retry searches again; a pointer taken once
  // would stay null if the card came later.
  QTRY_VERIFY((card = s.find("trainingSummaryCard")) && card->isVisible());
  s.waitForShownPage();
  // Keeps a picture for looking at, with a name of its own for each data row, such as
  // training-summary-360-ltr-dark.png. The test fails if it can't be written.
  QVERIFY(s.app->window().grab().save(
      picturePath(QStringLiteral("training-summary-%1-%2-%3.png")
                      .arg(width)
                      .arg(direction == Qt::RightToLeft ? "rtl" : "ltr", dark ? "dark" : "light"))));
  // The columns of `label` that hold ink, in the card's coordinates.
  const auto inkOf = [card](QLabel* label) {
    const QImage picture = label->grab().toImage();
    // The background is worked out from the label's own picture, so one threshold serves both the
    // light and the dark theme.
    const QColor background = commonColor(picture, picture.rect());
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y) {
        const QColor seen = picture.pixelColor(x, y);
        // Adds up the difference in the three channels and passes over faint pixels, such as
        // smoothed glyph edges. On white, a grey of 220 differs by 3 x 35 = 105 and is skipped,
        // while one of 210 differs by 3 x 45 = 135 and counts as ink.
        if (qAbs(seen.red() - background.red()) + qAbs(seen.green() - background.green()) +
                qAbs(seen.blue() - background.blue()) <
            120)
          continue;
        // Columns are walked from left to right, so the first hit fixes `first` and later ones
        // keep moving `last`. One inked pixel settles a column, hence the break.
        if (first < 0) first = x;
        last = x;
        break;
      }
    // Shifts the label's columns into the card's coordinates; without this the label and its
    // value, each counted from its own left edge, couldn't be compared.
    const int left = label->mapTo(card, QPoint(0, 0)).x();
    return std::pair<int, int>(left + first, left + last);
  };
  for (const QString& text : {QStringLiteral("Name: "), QStringLiteral("Zone: ")}) {
    QLabel* label = nullptr;
    // The labels share one object name, so the text picks the right one. The value is then looked
    // up under the same parent, which keeps it on the same line of the card.
    for (QLabel* each : card->findChildren<QLabel*>("trainingSummaryLabel"))
      if (each->text() == text) label = each;
    QVERIFY(label);
    auto* value = label->parentWidget()->findChild<QLabel*>("trainingSummaryValue");
    QVERIFY(value);
    const auto [labelFirst, labelLast] = inkOf(label);
    const auto [valueFirst, valueLast] = inkOf(value);
    QVERIFY(labelFirst >= 0 && valueFirst >= 0);
    // Measures from ink to ink on the side where reading goes on. Right to left, a label whose ink
    // starts at column 300 and a value whose ink ends at 294 give 300 - 294 = 6.
    const int gap = direction == Qt::LeftToRight ? valueFirst - labelLast : labelFirst - valueLast;
    // A gap of zero or less means the two touch or overlap; 16 or more means the value has moved
    // away from its label.
    QVERIFY2(gap > 0 && gap < 16,
             qPrintable(QStringLiteral("%1 %2 px from its label").arg(value->text()).arg(gap)));
  }
}

void TestMslTrainings::rowOpensTheSummary() {
  Screen s;
  s.backend.script(
      kSummary, ScriptedReply::json(
                    rows({R"({"concatenated_type":"Role Play","concatenated_item":"ZORVEX",)"
                          R"("average_evaluation":"8.0000","training_name":"Sara",)"
                          R"("training_zone":"Basra","training_date":"2026-12-1","training_user_id":5})"})));
  s.open("/TrainingDataView");
  SurveyDesignList* list = nullptr;
  QTRY_VERIFY((list = s.find<SurveyDesignList>("surveyDesignList")) && list->count() == 2);
  // The second row is Sara: training 4, user 5. The request below must carry 5, so sending the
  // training's id by mistake would fail.
  list->tapRow(1);
  QTRY_VERIFY(s.controller<ViewTrainingDetailsCon>() &&
              s.controller<ViewTrainingDetailsCon>()->statusRequest() == StatusRequest::success);
  QCOMPARE(s.backend.requestsTo(kSummary).first().fields, (Fields{{"dbName", "zorv"}, {"userID", "5"}}));
  QCOMPARE(s.controller<ViewTrainingDetailsCon>()->summaries().size(), 1);
  QTRY_VERIFY(s.find("showTrainingDetails"));
  // On the card the labels are bold and what they introduce is not.
  QStringList bold;
  QStringList plain;
  // Sorts the card's labels by weight into two lists in the order they are found, so the
  // comparisons check the order of the lines as well as the weight.
  for (QLabel* label : s.find("trainingSummaryCard")->findChildren<QLabel*>())
    (label->font().bold() ? bold : plain) << label->text();
  QCOMPARE(bold, (QStringList{"Name: ", "Zone: ", "Last Training At ", "Items Training:",
                              "Item Training Counts:", "Type Of Training:", "Evaluation Average:"}));
  // The server's average "8.0000" is text and is shown with two decimals, as 8.00.
  QCOMPARE(plain, (QStringList{"Sara", "Basra", "2026-12-1", "ZORVEX", "ZORVEX: 1 times",
                               "Role Play: 1 times", "8.00/ 10"}));
  // The name may sit on the button itself or on a box around it; in the second case the button
  // inside is clicked.
  QTest::mouseClick(s.find<QPushButton>("showTrainingDetails")
                        ? s.find<QPushButton>("showTrainingDetails")
                        : s.find("showTrainingDetails")->findChild<QPushButton*>(),
                    Qt::LeftButton);
  QTRY_VERIFY(s.sessionsCon());
  // The user's id must travel on from the summary to the sessions page, which loads by it.
  QCOMPARE(s.sessionsCon()->userID(), QStringLiteral("5"));
}

void TestMslTrainings::summary_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::addColumn<QStringList>("lines");
  // The comma-separated text is split and counted: "ZORVEX, Cardiomax, ZORVEX" names each item
  // once on the items line, then gives ZORVEX 2 and Cardiomax 1. The average 7.456 is rounded to
  // 7.46.
  QTest::newRow("repeats counted in first-seen order")
      << QByteArray(
             R"({"concatenated_type":"Training, Role Play, Training","concatenated_item":"ZORVEX, Cardiomax, ZORVEX",)"
             R"("average_evaluation":"7.456","training_name":"Sara","training_zone":"Basra",)"
             R"("training_date":"2026-12-1","training_user_id":5})")
      << QStringList{"Name: Sara",        "Zone: Basra",        "Last Training At 2026-12-1",
                     "Items Training:",   "ZORVEX, Cardiomax",  "Item Training Counts:",
                     "ZORVEX: 2 times",   "Cardiomax: 1 times", "Type Of Training:",
                     "Training: 2 times", "Role Play: 1 times", "Evaluation Average:",
                     "7.46/ 10"};
  // This row has no average_evaluation key at all. "N/A" takes the number's place and the "/ 10"
  // still follows it.
  QTest::newRow("no average")
      << QByteArray(R"({"concatenated_type":"Training","concatenated_item":"ZORVEX",)"
                    R"("training_name":"Ali","training_zone":"Basra","training_date":"2026-1-2",)"
                    R"("training_user_id":4})")
      << QStringList{"Name: Ali",
                     "Zone: Basra",
                     "Last Training At 2026-1-2",
                     "Items Training:",
                     "ZORVEX",
                     "Item Training Counts:",
                     "ZORVEX: 1 times",
                     "Type Of Training:",
                     "Training: 1 times",
                     "Evaluation Average:",
                     "N/A/ 10"};
}

// Needs no page: the row goes through trainingSummary and then summaryLines, the text that the
// card is checked to show elsewhere.
void TestMslTrainings::summary() {
  QFETCH(QByteArray, row);
  QFETCH(QStringList, lines);
  QCOMPARE(ViewTrainingDetailsView::summaryLines(trainingSummary(QJsonDocument::fromJson(row).object())),
           lines);
}

// "MSL Junior" has the same rights as "MSL", so the test isn't for one exact position.
void TestMslTrainings::rightsFollowMslVisibility_data() {
  QTest::addColumn<QString>("position");
  QTest::addColumn<bool>("staff");
  QTest::newRow("MSL") << "MSL" << true;
  QTest::newRow("MSL Junior") << "MSL Junior" << true;
  QTest::newRow("Medical Rep.") << "Medical Rep." << false;
}

void TestMslTrainings::rightsFollowMslVisibility() {
  QFETCH(QString, position);
  QFETCH(bool, staff);
  Screen s(position);
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.listCon() && s.listCon()->statusRequest() == StatusRequest::success);
  // Compares with null because a user without the right has no button at all, not a disabled one.
  QCOMPARE(s.find("addTraining") != nullptr, staff);
  s.router().toNamed("/ViewTrainingMoreDetailsView", QVariantMap{{"userID", "4"}, {"name", "Ali"}});
  QTRY_VERIFY(s.sessionsCon() && s.sessionsCon()->statusRequest() == StatusRequest::success);
  // The edit and delete buttons belong to the session cards. Without waiting for a card, the "no
  // buttons" row would pass simply because nothing had been drawn yet.
  QTRY_VERIFY(s.find("trainingSessionCard"));
  QCOMPARE(s.find("trainingEdit") != nullptr, staff);
  QCOMPARE(s.find("trainingDelete") != nullptr, staff);
}

void TestMslTrainings::deleteAsksThenReloads() {
  Screen s;
  s.open("/ViewTrainingMoreDetailsView");
  s.router().offAllNamed("/ViewTrainingMoreDetailsView", QVariantMap{{"userID", "4"}, {"name", "Ali"}});
  QTRY_VERIFY(s.sessionsCon() && s.sessionsCon()->statusRequest() == StatusRequest::success);
  // Forgets the requests made so far but keeps the scripted replies, so the first request to the
  // sessions path below is the reload and not the opening load.
  s.backend.clear();
  s.backend.script(kDelete, ScriptedReply::json(kSuccess));
  // The answer is queued before the question is asked; answer 0 is the one that goes on with the
  // delete.
  s.host().feedback().answerNext(0);
  s.sessionsCon()->confirmDelete(s.sessionsCon()->sessions().at(1));
  // Two messages are expected, the question and then the confirmation. The reload is read straight
  // after this wait, so it must have been sent by the time the second message appears.
  QTRY_COMPARE(s.probe->told().size(), 2);
  QCOMPARE(s.probe->told().first().title, QStringLiteral("Attention !!"));
  QCOMPARE(s.probe->told().first().text, QStringLiteral("Are you sure to delete?"));
  QCOMPARE(s.probe->told().first().tone, QStringLiteral("question"));
  // Both fours below are right but mean different things: here the training at index 1, on the
  // next line the user the page was opened for.
  QCOMPARE(s.backend.requestsTo(kDelete).first().fields, (Fields{{"dbName", "zorv"}, {"trainingID", "4"}}));
  QCOMPARE(s.backend.requestsTo(kSessions).first().fields, (Fields{{"dbName", "zorv"}, {"userID", "4"}}));
  QCOMPARE(s.probe->told().last().text, QStringLiteral("The selection has been deleted"));
}

// A trainee with 2,000 sessions: the cards in view are built, not one per session; a reload in which
// one session changed builds that card again and keeps the others; the last card's Edit edits the
// last session.
void TestMslTrainings::sessionsAreDrawnAsTheyShow() {
  // Makes the same 2,000 rows at each call except for session 2, whose evaluation is the argument.
  // Calling it with 7 and then 9 therefore changes exactly one row.
  const auto sessions = [](int changedEvaluation) {
    QList<QByteArray> list;
    for (int id = 1; id <= 2000; ++id)
      list << sessionRow(id, 5, "سارة علي", "Role Play", id == 2 ? changedEvaluation : 7);
    // Gives the last row a date of its own, by which the form at the end can prove that it was
    // opened for that row.
    list.last().replace("\"training_date\":\"2026-12-1\"", "\"training_date\":\"2026-11-30\"");
    return rows(list);
  };
  Screen s;
  s.backend.script(kSessions, ScriptedReply::json(sessions(7)));
  s.router().offAllNamed("/ViewTrainingMoreDetailsView", QVariantMap{{"userID", "5"}, {"name", "Sara"}});
  platform::CardList* list = nullptr;
  // cardAt gives null for a row whose card isn't built, so the second card is waited for as well
  // as the count.
  QTRY_VERIFY((list = s.find<platform::CardList>("trainingSessionList")) && list->count() == 2000 &&
              list->cardAt(1));
  // The cards of about a page below the view are built in idle turns after the first paint.
  QTRY_VERIFY(!list->hasRowsToBuild());
  QVERIFY2(list->buildCount() < 40, qPrintable(QString::number(list->buildCount())));
  // A guarded pointer turns null when its card is deleted. With a plain one, a new card placed at
  // the old address would look like the old card kept.
  const QPointer<QWidget> first = list->cardAt(0);
  const QPointer<QWidget> second = list->cardAt(1);
  const int builds = list->buildCount();

  s.backend.script(kSessions, ScriptedReply::json(sessions(9)));
  await(s.sessionsCon()->getData());
  // The load is over once awaited, but the list may change its cards later, so the new card and
  // the end of building are both waited for.
  QTRY_VERIFY(list->cardAt(1) && list->cardAt(1) != second && !list->hasRowsToBuild());
  QCOMPARE(list->cardAt(0), first.data());
  // Exactly one more build: rebuilding the whole view would raise this by more, and keeping the
  // stale card would not raise it at all.
  QCOMPARE(list->buildCount(), builds + 1);
  QStringList shown;
  for (QLabel* label : list->cardAt(1)->findChildren<QLabel*>()) shown << label->text();
  QVERIFY2(shown.contains("9"), qPrintable(shown.join(", ")));

  // Rows count from 0, so 1999 is session 2000. Its card was far out of view and not yet built,
  // and showRow brings it up and returns it.
  QWidget* last = list->showRow(1999);
  QVERIFY(last);
  QWidget* editBox = last->findChild<QWidget*>("trainingEdit");
  auto* edit = editBox ? editBox->findChild<QPushButton*>() : nullptr;
  QVERIFY(edit);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->date.text(), QStringLiteral("2026-11-30"));
}

// An empty message means the value is accepted. Choosing role play makes the evaluation required,
// even with training chosen beside it, while training alone requires that it be left empty.
void TestMslTrainings::evaluationRule_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("types");
  QTest::addColumn<QString>("message");
  QTest::newRow("both, empty") << ""
                               << "Training, Role Play"
                               << "This is required as role play selected";
  QTest::newRow("role play, empty") << ""
                                    << "Role Play"
                                    << "This is required as role play selected";
  QTest::newRow("training, empty") << ""
                                   << "Training"
                                   << "";
  QTest::newRow("training, given") << "5"
                                   << "Training"
                                   << "Evaluation requires role-play.";
  // The limit includes 10 itself: 11 is refused here and 10 passes in the next row.
  QTest::newRow("role play, 11") << "11"
                                 << "Role Play"
                                 << "Please enter 10 or less";
  QTest::newRow("role play, 10") << "10"
                                 << "Role Play"
                                 << "";
  QTest::newRow("role play, -3") << "-3"
                                 << "Role Play"
                                 << "";
  QTest::newRow("role play, abc") << "abc"
                                  << "Role Play"
                                  << "Enter only number";
  // Whole numbers are asked for, so 7.5 gets the same message as letters do.
  QTest::newRow("role play, 7.5") << "7.5"
                                  << "Role Play"
                                  << "Enter only number";
  // The same kind of number that training alone refuses passes with no type chosen, so the
  // cross-check depends on a type being there.
  QTest::newRow("no type, a number") << "4"
                                     << ""
                                     << "";
}

// No message comes back as an empty optional, which value_or turns into the empty text of the
// accepted rows.
void TestMslTrainings::evaluationRule() {
  QFETCH(QString, value);
  QFETCH(QString, types);
  QFETCH(QString, message);
  QCOMPARE(TrainingFormCon::validateEvaluation(value, types).value_or(QString()), message);
}

void TestMslTrainings::insertBodyInOrderWithTheTime() {
  Screen s;
  // The users and items are scripted before the form opens, as its pickers offer them. Choosing
  // the name alone must also bring the id 4 and the zone Basra into the body.
  s.backend.script(
      kUsers,
      ScriptedReply::json(
          R"({"status":"success","data":[{"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"}]})"));
  s.backend.script(kItems,
                   ScriptedReply::json(R"({"status":"success","data":[{"report_item_name":"ZORVEX"}]})"));
  s.backend.script(kInsert, ScriptedReply::json(kSuccess));
  s.open("/TrainingDataView");
  QTRY_VERIFY(s.find<QPushButton>("addTraining"));
  QTest::mouseClick(s.find<QPushButton>("addTraining"), Qt::LeftButton);
  QTRY_VERIFY(s.form());
  s.form()->date.setText("2026-12-14");
  s.choose("userPicker", "Ali Jasim");
  s.choose("productPicker", "ZORVEX");
  // A multiple choice reaches the form on confirm, not on the click; without this the products
  // would be missing from the body.
  s.find<platform::SearchableMultiDropdown>("productPicker")->confirm();
  s.choose("trainingTypePicker", "Role Play");
  s.find<platform::SearchableMultiDropdown>("trainingTypePicker")->confirm();
  QTRY_COMPARE(s.form()->types.text(), QStringLiteral("Role Play"));
  s.form()->evaluation.setText("8");
  // The insert reply scripted above survives the clear. The counts start again from zero, so the
  // single trainee request at the end is the reload after saving.
  s.backend.clear();
  // Taken just before saving, so that time requests made while the app started or the form opened
  // don't count as this one.
  const int asked = s.time.requestCount();
  await(s.form()->enterData());
  QVERIFY(s.time.requestCount() > asked);
  const Fields sent = s.backend.requestsTo(kInsert).first().fields;
  // The size is checked before the third field is read by its index.
  QCOMPARE(sent.size(), 10);
  QCOMPARE(sent.at(2).first, QStringLiteral("timeStamp"));
  QVERIFY(QDateTime::fromString(sent.at(2).second, "yyyy-MM-dd HH:mm:ss").isValid());
  // The time differs at each run, so its format is checked above and the sent value is copied into
  // the expected list. The other nine fields are fixed, and comparing lists of pairs checks their
  // order too.
  QCOMPARE(sent, (Fields{{"dbName", "zorv"},
                         {"userID", "4"},
                         {"timeStamp", sent.at(2).second},
                         {"date", "2026-12-14"},
                         {"name", "Ali Jasim"},
                         {"zone", "Basra"},
                         {"products", "ZORVEX"},
                         {"type", "Role Play"},
                         {"evaluation", "8"},
                         {"trainer", "Maryam"}}));
  QTRY_COMPARE(s.probe->told().last().text, QStringLiteral("Training has been successfully completed"));
  QTRY_COMPARE(s.backend.count(kTrainees), 1);
}

void TestMslTrainings::editSendsNoTimeAndAsksForNone() {
  Screen s;
  s.backend.script(kEdit, ScriptedReply::json(kSuccess));
  s.router().offAllNamed("/ViewTrainingMoreDetailsView", QVariantMap{{"userID", "5"}, {"name", "Sara"}});
  QTRY_VERIFY(s.sessionsCon() && s.sessionsCon()->statusRequest() == StatusRequest::success);
  // Started without waiting for it to end, because the test has to work in the form while the edit
  // is still under way.
  platform::spawn("edit", s.sessionsCon()->editSession(s.sessionsCon()->sessions().at(1)));
  QTRY_VERIFY(s.form());
  QCOMPARE(s.form()->isEdit, true);
  // An edit can't move a session to another user: there is no picker, and the body below has no
  // userID.
  QVERIFY(!s.find("userPicker"));
  // The time server is away: an edit, which sends no time, goes on all the same.
  s.time.setMode(FakeTimeServer::Mode::Silent);
  const int asked = s.time.requestCount();
  // One field is changed. The date, products and type in the body come from the session the form
  // was filled with, so a field that failed to load would show up there.
  s.form()->evaluation.setText("9");
  s.backend.clear();
  await(s.form()->enterData());
  QCOMPARE(s.time.requestCount(), asked);
  QCOMPARE(s.backend.requestsTo(kEdit).first().fields, (Fields{{"dbName", "zorv"},
                                                               {"trainingID", "4"},
                                                               {"date", "2026-12-1"},
                                                               {"products", "Cardiomax 10 mg, ZORVEX"},
                                                               {"type", "Role Play"},
                                                               {"evaluation", "9"}}));
  QTRY_COMPARE(s.probe->told().last().text, QStringLiteral("Training has been successfully updated"));
  // The opening load was cleared from the count, so this is the sessions page reloading after the
  // save.
  QTRY_COMPARE(s.backend.count(kSessions), 1);
}

void TestMslTrainings::failedSaveTellsAndStays() {
  Screen s;
  // The server is reached and answers, but reports failure; this is a different path from having
  // no connection.
  s.backend.script(kEdit, ScriptedReply::json(R"({"status":"fail"})"));
  s.router().offAllNamed("/ViewTrainingMoreDetailsView", QVariantMap{{"userID", "5"}, {"name", "Sara"}});
  QTRY_VERIFY(s.sessionsCon() && s.sessionsCon()->statusRequest() == StatusRequest::success);
  platform::spawn("edit", s.sessionsCon()->editSession(s.sessionsCon()->sessions().at(1)));
  QTRY_VERIFY(s.form());
  // The form is saved as it was filled. Sara's role play with 8 passes the form's own checks, so
  // the refusal can come from the reply alone.
  await(s.form()->enterData());
  QVERIFY(s.probe->shownSnackbarMessages().contains("The data has been failed to upload"));
  // The form has to stay open, so what was entered is still there for another try.
  QVERIFY(s.form());
}

void TestMslTrainings::rowsReadStrictly_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QJsonValue>("value");
  QTest::addColumn<bool>("reads");
  // An empty key means the row is left as it is. In the other rows one field is replaced, or
  // removed when the value is Undefined.
  QTest::newRow("as sent") << QString() << QJsonValue() << true;
  // The text "8" is refused where the number 8 would be read: the model does not convert between
  // types.
  QTest::newRow("evaluation as text") << "training_evaluation" << QJsonValue("8") << false;
  QTest::newRow("timestamp no date") << "training_timestamp" << QJsonValue("yesterday") << false;
  QTest::newRow("no trainer") << "training_trainer" << QJsonValue(QJsonValue::Undefined) << false;
}

void TestMslTrainings::rowsReadStrictly() {
  QFETCH(QString, key);
  QFETCH(QJsonValue, value);
  QFETCH(bool, reads);
  QJsonObject row = QJsonDocument::fromJson(sessionRow(3, 4, "Ali", "Training", 0)).object();
  if (!key.isEmpty()) {
    if (value.isUndefined())
      row.remove(key);
    else
      row.insert(key, value);
  }
  if (!reads) {
    // A bad field throws rather than being filled with a default, so a faulty row can't pass for a
    // real session.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TrainingDataModel::fromJson(row));
    return;
  }
  const TrainingDataModel session = TrainingDataModel::fromJson(row);
  QCOMPARE(session.timestamp, QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
  QStringList keys;
  // toJson gives name and value pairs in a fixed order, which is compared here; a QJsonObject
  // would have sorted its keys.
  for (const auto& [name, field] : session.toJson()) keys << name;
  QCOMPARE(keys, (QStringList{"training_id", "training_user_id", "training_timestamp", "training_date",
                              "training_name", "training_zone", "training_product", "training_type",
                              "training_evaluation", "training_trainer"}));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMslTrainings)
#include "tst_msl_trainings.moc"
