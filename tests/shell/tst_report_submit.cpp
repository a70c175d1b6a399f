// Saving a daily report: the insert and edit bodies on the wire, the help-request notification, the
// visit sequence, the leader list, and every reply branch of the submission.
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "control/report/dailyreport_form_con.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"

#include <QTest>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
const char* kInsert = "/API2/report/new_dailyreport_insert.php";
const char* kEdit = "/API2/report/new_edit_report.php";
const char* kSequence = "/API2/report/calculatesequence.php";
const char* kLeaders = "/API2/report/get_leader_for_notifications.php";
const char* kNotify = "/API2/notification/send_notfication.php";

// This reply has a status and no data, which is enough for the insert, the edit and the
// notification alike.
const QByteArray kSuccess = R"({"status":"success"})";

// Only the id, name and pharmacy vary. The region, class, speciality and zone are fixed here and
// are expected word for word in the insert body, so changing one means changing
// insertBodyOnTheWire too.
DrnameForTest doctor(const char* id, const char* name, const char* pharmacy = "صيدلية الشفاء") {
  DrnameForTest d;
  d.surveyId = QString::fromUtf8(id);
  d.surveyName = QString::fromUtf8(name);
  d.surveyRegion = QStringLiteral("العشار");
  d.surveyPharmacy = QString::fromUtf8(pharmacy);
  d.surveyClass = QStringLiteral("A+");
  d.surveySpeciality = QStringLiteral("Cardiology");
  d.surveyZone = QStringLiteral("البصرة");
  return d;
}

// A signed-in representative on the report form, opened as `arguments` say.
struct Report : ScreenFixture {
  // The replies are scripted before the form opens, so whatever it asks for on opening is already
  // answered.
  explicit Report(const QVariant& arguments = {}, bool onTopOfDatabase = false) : ScreenFixture(options()) {
    // The raw string needs its own delimiter, j, because COUNT(*)" contains the )" that would end
    // a plain one. A count of 2 makes the coming visit number three, shown as "3 times".
    backend.script(kSequence, ScriptedReply::json(R"j({"status":"success","data":[{"COUNT(*)":2}]})j"));
    backend.script(
        kLeaders,
        ScriptedReply::json(
            R"({"status":"success","data":[{"users_id":3,"users_name":"Zainab Hassan","users_zone":"Basra"},)"
            R"({"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra, Maysan"}]})"));
    backend.script(kNotify, ScriptedReply::json(kSuccess));
    // A new call comes from the home screen's report tab, which replaces the stack; a correction
    // from the report database, on top.
    if (onTopOfDatabase) {
      // This branch comes first, so the flag decides the stack whatever the arguments say. The
      // database page is opened alone, which leaves no home screen below it.
      openAlone("/DatabaseDetailsView");
      open("/dailyreportform", arguments);
    } else if (arguments.toMap().value("isEdit").toBool()) {
      // Without openAlone the form lands on the home screen, and the stack is "/home",
      // "/dailyreportform". Missing arguments give an empty map, so isEdit reads as false and the
      // form opens alone as a new call.
      open("/dailyreportform", arguments);
    } else {
      openAlone("/dailyreportform", arguments);
    }
    // Requests made while opening are forgotten, so the tests count from zero. The scripted
    // replies stay: the sequence still answers 2 afterwards.
    backend.clear();
  }
  static Options options() {
    Options options;
    // The user name comes back as usersname in the insert body and in the text of the help
    // notification.
    options.session = {{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", "0"}};
    // The time server and the backend here answer (or refuse) at once: limits that only a loaded
    // machine could reach would turn a reply branch into a network-time or probe failure.
    options.configure = [](AppConfig& config) {
      config.timeQueryTimeoutMs = 30000;
      config.probeTimeoutMs = 30000;
    };
    options.pages = {"/DatabaseDetailsView", "/surveyedit", "/surveyinsertview"};
    return options;
  }
  // Looked up on each call instead of being kept, because the form can close or be replaced during
  // a test. After "Add more" it gives the new form's controller.
  DailyReporFormtCon* form() { return controller<DailyReporFormtCon>(); }

  // A whole new call: a doctor, a date, two products with their responses, and a note.
  void fillNewCall() {
    // The products must be selected before their responses are set, since a response is addressed
    // by its product's position: 0 is Cardiomax, 1 is Zorvex. The sequence number for this doctor
    // and date arrives in the background, so a test that needs it has to wait for its text.
    DailyReporFormtCon* c = form();
    c->chooseDoctor(doctor("101", "د. حسن علي"));
    c->fieldate.setText("2026-12-3");
    c->dateChosen();
    c->setSelectedItems({"Cardiomax 10 mg", "Zorvex"});
    c->setResponse(0, "Positive");
    c->setResponse(1, "Negative");
    c->note.setText("Asked for the study");
  }
  // The role and the leader's name are sent as one text, such as "Team leader, Zainab Hassan". The
  // leader's id, 3, is what addresses the notification.
  void askHelp(const char* role) {
    DailyReporFormtCon* c = form();
    c->updateNeeds(QString::fromUtf8(role));
    c->chooseLeader({{"id", "3"}, {"name", "Zainab Hassan"}, {"zone", "Basra"}});
    c->issueDescription.setText("The doctor wants a lecture");
  }
};

// A saved report as the form receives it, all values as text. Items and responses are
// comma-separated and matched by position, so Zorvex has "Reminder". The edit tests expect these
// values back unchanged wherever the test did not alter them, down to the day written without a
// leading zero.
const QVariantMap kEditArguments{{"isEdit", true},
                                 {"date", "2026-12-1"},
                                 {"drname", "د. حسن علي"},
                                 {"sequence", "2 times"},
                                 {"items", "Cardiomax 10 mg, Zorvex"},
                                 {"responses", "Positive, Reminder"},
                                 {"visit", "Alone"},
                                 {"need", "Supervisor, Ali Jasim"},
                                 {"issue", "Samples"},
                                 {"note", "Old note"},
                                 {"zone", "البصرة"},
                                 {"reportid", "5120"}};
}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the one it is named after. Each test builds its own Report, so page stacks, scripted replies
// and request counts do not carry over.
class TestReportSubmit : public QObject {
  Q_OBJECT
 private slots:
  void insertBodyOnTheWire();
  void insertWithoutHelpSendsNone();
  void addLeavesForHome();
  void addMoreAndGoDatabase_data();
  void addMoreAndGoDatabase();
  void editBodies_data();
  void editBodies();
  void replyBranches_data();
  void replyBranches();
  void invalidFormWarns();
  void sequenceCounts_data();
  void sequenceCounts();
  void staleSequenceIsDropped();
  void correctionDoesNotAskTheSequence();
  void leaderList();
};

// The whole body is compared as an ordered list, so a field that is added, dropped, renamed or
// moved fails the test.
void TestReportSubmit::insertBodyOnTheWire() {
  Report r;
  r.backend.script(kInsert, ScriptedReply::json(kSuccess));
  r.fillNewCall();
  // The submission sends whatever the sequence field holds, so the reply has to be in first: 2
  // earlier calls, so "3 times".
  QTRY_COMPARE(r.form()->sequence.text(), QStringLiteral("3 times"));
  r.askHelp("Team leader");
  await(r.form()->submitReport());
  QCOMPARE(r.backend.count(kInsert), 1);
  const Fields fields = r.backend.requestsTo(kInsert).first().fields;
  // QCOMPARE leaves the test on a mismatch, so this also guards the access to fields[2] below.
  QCOMPARE(fields.size(), 19);
  // The time of sending cannot be known beforehand. It is taken from the body, checked for its
  // format, and then put into the expected list so that the other fields can be compared in one
  // go.
  const QString timestamp = fields[2].second;
  QVERIFY(QDateTime::fromString(timestamp, "yyyy-MM-dd HH:mm:ss").isValid());
  QCOMPARE(fields, (Fields{{"dbName", "zorv"},
                           {"drid", "101"},
                           {"timestamp", timestamp},
                           {"fieldate", "2026-12-3"},
                           {"drname", "د. حسن علي"},
                           {"drClass", "A+"},
                           {"speciality", "Cardiology"},
                           {"pharmacy", "صيدلية الشفاء"},
                           {"region", "العشار"},
                           {"zone", "البصرة"},
                           {"sequence", "3 times"},
                           {"items", "Cardiomax 10 mg, Zorvex"},
                           {"responses", "Positive, Negative"},
                           {"visited", "Alone"},
                           {"needs", "Team leader, Zainab Hassan"},
                           {"issueDescription", "The doctor wants a lecture"},
                           {"note", "Asked for the study"},
                           {"usersid", "17"},
                           {"usersname", "Sara Ali"}}));
  // The help request goes to the leader's own topic, without holding up the add.
  QTRY_COMPARE(r.backend.count(kNotify), 1);
  // The topic is "user" followed by the chosen leader's id, so id 3 gives "user3". The page field
  // carries the same role and name text as needs in the report.
  const RecordedRequest notice = r.backend.requestsTo(kNotify).first();
  QCOMPARE(notice.field("topic"), QStringLiteral("user3"));
  QCOMPARE(notice.field("title"), QStringLiteral("New Request"));
  QCOMPARE(notice.field("body"), QStringLiteral("Help request By Sara Ali"));
  QCOMPARE(notice.field("type"), QStringLiteral("need"));
  QCOMPARE(notice.field("page"), QStringLiteral("Team leader, Zainab Hassan"));
  QCOMPARE(notice.field("content"),
           QStringLiteral("Issue descripition on د. حسن علي from البصرة zone:\nThe doctor wants a lecture"));
}

void TestReportSubmit::insertWithoutHelpSendsNone() {
  Report r;
  r.backend.script(kInsert, ScriptedReply::json(kSuccess));
  r.fillNewCall();
  // A role chosen and then taken back leaves text behind that must not be sent.
  r.askHelp("Supervisor");
  // Going back to "None" must win over the leader and the description filled in just before. The
  // report then says "None" rather than leaving needs empty, while the description is sent empty.
  r.form()->updateNeeds("None");
  await(r.form()->submitReport());
  const RecordedRequest insert = r.backend.requestsTo(kInsert).first();
  QCOMPARE(insert.field("needs"), QStringLiteral("None"));
  QCOMPARE(insert.field("issueDescription"), QString(""));
  // The add does not wait for the notification, so a count of zero proves something only once the
  // network has gone quiet.
  QVERIFY(waitForQuietNetwork(r.host()));
  QCOMPARE(r.backend.count(kNotify), 0);
}

void TestReportSubmit::addLeavesForHome() {
  // A null QVariant means no arguments, hence a new call; the flag puts it over the report
  // database.
  Report r(QVariant(), true);
  r.backend.script(kInsert, ScriptedReply::json(kSuccess));
  r.fillNewCall();
  await(r.form()->submitReport());
  // Opened over the report database, the form gives way to the home screen above it.
  QCOMPARE(
      r.app->router().stackNames(),
      (QStringList{"/DatabaseDetailsView", "/home", "dialog:The daily report call was successfully added"}));
  // The router lists an open dialog as a stack entry, "dialog:" plus its title; the probe gives
  // the dialog itself.
  QCOMPARE(r.probe->topDialog()->title, QStringLiteral("The daily report call was successfully added"));
}

void TestReportSubmit::addMoreAndGoDatabase_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("route");
  QTest::newRow("Add more") << "dialogLeftButton"
                            << "/dailyreportform";
  QTest::newRow("Go Database") << "dialogRightButton"
                               << "/DatabaseDetailsView";
}

void TestReportSubmit::addMoreAndGoDatabase() {
  QFETCH(QString, button);
  QFETCH(QString, route);
  Report r;
  r.backend.script(kInsert, ScriptedReply::json(kSuccess));
  r.fillNewCall();
  await(r.form()->submitReport());
  QVERIFY(r.probe->pressDialogButton(button));
  // Either button replaces the whole stack, leaving just the page it names.
  QTRY_COMPARE(r.app->router().stackNames(), QStringList{route});
  // Only the "Add more" row ends on a form; after "Go Database" there is no form to look at.
  if (route == "/dailyreportform") {
    // A fresh, empty form.
    QCOMPARE(r.form()->drname.text(), QString());
    QCOMPARE(r.form()->selectedItems(), QStringList());
    QCOMPARE(r.form()->needsRole.text(), QStringLiteral("None"));
  }
}

// The last column is the number of notifications expected. A report that already names a leader
// sends none when its needs are left alone; only a newly chosen leader is told.
void TestReportSubmit::editBodies_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("needs");
  QTest::addColumn<int>("notices");
  QTest::newRow("needs left alone") << ""
                                    << "Supervisor, Ali Jasim" << 0;
  QTest::newRow("needs changed to None") << "None"
                                         << "None" << 0;
  QTest::newRow("needs changed to a leader") << "Team leader"
                                             << "Team leader, Zainab Hassan" << 1;
}

void TestReportSubmit::editBodies() {
  QFETCH(QString, change);
  QFETCH(QString, needs);
  QFETCH(int, notices);
  Report r(kEditArguments);
  r.backend.script(kEdit, ScriptedReply::json(kSuccess));
  QCOMPARE(r.app->router().stackNames(), (QStringList{"/home", "/dailyreportform"}));
  // The first row has an empty change, matches neither condition and submits the report as it was
  // opened.
  if (change == "None") r.form()->updateNeeds("None");
  if (change == "Team leader") r.askHelp("Team leader");
  await(r.form()->submitReport());
  // An edit names its report by reportid and sends no doctor, user or timestamp. Unlike an insert,
  // it keeps the issue text when needs becomes "None": "Samples" is still sent.
  QCOMPARE(r.backend.requestsTo(kEdit).first().fields,
           (Fields{{"dbName", "zorv"},
                   {"fieldDate", "2026-12-1"},
                   {"sequence", "2 times"},
                   {"items", "Cardiomax 10 mg, Zorvex"},
                   {"responses", "Positive, Reminder"},
                   {"visited", "Alone"},
                   {"needs", needs},
                   {"issueDescription", change == "Team leader" ? "The doctor wants a lecture" : "Samples"},
                   {"note", "Old note"},
                   {"reportid", "5120"}}));
  // The form closed with "done" and says so.
  QCOMPARE(r.app->router().stackNames(), (QStringList{"/home", "dialog:Success"}));
  QCOMPARE(r.probe->topDialog()->text, QStringLiteral("The information has been updated"));
  // As with the insert, the notification is not awaited, and the rows that expect none need the
  // quiet network to mean anything.
  QVERIFY(waitForQuietNetwork(r.host()));
  QTRY_COMPARE(r.backend.count(kNotify), notices);
  if (notices)
    QCOMPARE(
        r.backend.requestsTo(kNotify).first().field("content"),
        QStringLiteral("Issue descripition on د. حسن علي from البصرة zone:\nThe doctor wants a lecture"));
}

// A reply that arrives but refuses only shows a dialog, and submitReport returns normally. With no
// connection or no network time it shows "No Internet" and also throws. A refused edit shows that
// same title, but without throwing.
void TestReportSubmit::replyBranches_data() {
  QTest::addColumn<bool>("edit");
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QString>("dialog");
  QTest::addColumn<bool>("throws");
  QTest::newRow("add refused") << false << "status"
                               << "You have forgotten some requirements." << false;
  QTest::newRow("add, HTTP 500") << false << "http"
                                 << "You have forgotten some requirements." << false;
  QTest::newRow("add, backend unreachable") << false << "offline"
                                            << "No Internet" << true;
  QTest::newRow("add, no network time") << false << "time"
                                        << "No Internet" << true;
  QTest::newRow("edit refused") << true << "status"
                                << "No Internet" << false;
  QTest::newRow("edit, backend unreachable") << true << "offline"
                                             << "No Internet" << true;
}

void TestReportSubmit::replyBranches() {
  QFETCH(bool, edit);
  QFETCH(QString, failure);
  QFETCH(QString, dialog);
  QFETCH(bool, throws);
  Report r(edit ? QVariant(kEditArguments) : QVariant());
  if (!edit) {
    r.fillNewCall();
    // The sequence reply must be in before the failure is set up, or stopping the backend could
    // hit that request as well as the submission. A correction asks for no sequence, so it has
    // nothing to wait for.
    QTRY_COMPARE(r.form()->sequence.text(), QStringLiteral("3 times"));
  }
  const char* path = edit ? kEdit : kInsert;
  if (failure == "status") r.backend.script(path, ScriptedReply::json(R"({"status":"fail"})"));
  if (failure == "http") r.backend.script(path, ScriptedReply::json("{}", 500));
  if (failure == "offline") r.backend.stopListening();
  if (failure == "time") r.time.setMode(FakeTimeServer::Mode::Refusing);
  bool threw = false;
  // The outcome is kept in a flag and compared afterwards, so a row that should not throw is
  // checked as strictly as one that should.
  try {
    await(r.form()->submitReport());
  } catch (const std::exception&) {
    threw = true;
  }
  QCOMPARE(threw, throws);
  // Nothing was saved: the form stays open with its values, ready to be sent again.
  QVERIFY(r.app->router().stackNames().contains("/dailyreportform"));
  QVERIFY(r.form());
  // This holds for both kinds of row because a new call and the saved report use the same two
  // products.
  QCOMPARE(r.form()->items.text(), QStringLiteral("Cardiomax 10 mg, Zorvex"));
  QCOMPARE(r.probe->dialogTitles(), dialog.isEmpty() ? QStringList() : QStringList{dialog});
  // The network time is obtained before the report is sent, so without it the insert never reaches
  // the backend.
  if (failure == "time") QCOMPARE(r.backend.count(path), 0);
}

// An untouched form is stopped before any request. The warning is the text of a dialog titled
// "Attention !!", whereas for a refused add the same sentence is the title.
void TestReportSubmit::invalidFormWarns() {
  Report r;
  await(r.form()->submitReport());
  QCOMPARE(r.probe->dialogTitles(), QStringList{"Attention !!"});
  QCOMPARE(r.probe->topDialog()->text, QStringLiteral("You have forgotten some requirements."));
  QCOMPARE(r.backend.count(kInsert), 0);
}

// The sequence is the count plus one, whether the count comes as a number or as digits, and an
// empty list counts as zero. Where no count can be used the field keeps its text, which is empty
// on a new form. The last row is 2^63 - 1, where adding one would overflow a 64-bit integer.
void TestReportSubmit::sequenceCounts_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("sequence");
  QTest::newRow("two calls so far") << QByteArray(R"j({"status":"success","data":[{"COUNT(*)":2}]})j")
                                    << "3 times";
  QTest::newRow("count as digits") << QByteArray(R"j({"status":"success","data":[{"COUNT(*)":"0"}]})j")
                                   << "1 times";
  QTest::newRow("first call of the month") << QByteArray(R"({"status":"success","data":[]})") << "1 times";
  QTest::newRow("refused: unchanged") << QByteArray(R"({"status":"fail"})") << "";
  // Out of range: no count, rather than a conversion that has no defined result.
  QTest::newRow("a count no integer holds")
      << QByteArray(R"j({"status":"success","data":[{"COUNT(*)":1e300}]})j") << "";
  QTest::newRow("the largest integer, which has no next")
      << QByteArray(R"j({"status":"success","data":[{"COUNT(*)":"9223372036854775807"}]})j") << "";
}

void TestReportSubmit::sequenceCounts() {
  QFETCH(QByteArray, reply);
  QFETCH(QString, sequence);
  Report r;
  // This replaces the reply scripted when the form was opened.
  r.backend.script(kSequence, ScriptedReply::json(reply));
  // The date is set first, so that choosing the doctor completes the pair and sends exactly one
  // request. The month field carries the full date, and id is the signed-in user.
  r.form()->fieldate.setText("2026-12-3");
  r.form()->chooseDoctor(doctor("101", "د. حسن علي"));
  QTRY_COMPARE(r.backend.count(kSequence), 1);
  QCOMPARE(r.backend.requestsTo(kSequence).first().fields,
           (Fields{{"dbName", "zorv"}, {"drid", "101"}, {"id", "17"}, {"month", "2026-12-3"}}));
  // The rows that expect an empty text would pass before any reply had come. Asking once more and
  // awaiting it makes sure a reply has been handled before the text is read.
  await(r.form()->getSequence());
  QCOMPARE(r.form()->sequence.text(), sequence);
}

void TestReportSubmit::staleSequenceIsDropped() {
  Report r;
  // A handler picks the reply for each request, which one scripted reply cannot do. The counts
  // differ so that the winner shows: 7 would read "8 times", 1 reads "2 times".
  r.backend.handle(kSequence, [](const RecordedRequest& request) {
    // The first doctor's answer comes late; the second's at once.
    const bool first = request.field("drid") == "101";
    ScriptedReply reply = ScriptedReply::json(first ? R"j({"status":"success","data":[{"COUNT(*)":7}]})j"
                                                    : R"j({"status":"success","data":[{"COUNT(*)":1}]})j");
    reply.delayMs = first ? 600 : 0;
    return reply;
  });
  r.form()->fieldate.setText("2026-12-3");
  r.form()->chooseDoctor(doctor("101", "د. حسن علي"));
  // The first request must have reached the backend before the doctor changes, or there might be
  // no late answer to drop.
  QTRY_COMPARE(r.backend.count(kSequence), 1);
  r.form()->chooseDoctor(doctor("202", "Dr. Omar Khalid", "Al-Razi Pharmacy"));
  QTRY_COMPARE(r.form()->sequence.text(), QStringLiteral("2 times"));
  QVERIFY(waitForQuietNetwork(r.host()));  // the first answer has arrived by now and was dropped
  // Both requests were really made, so the first answer was discarded on arrival and not merely
  // never asked for.
  QCOMPARE(r.backend.count(kSequence), 2);
  QCOMPARE(r.form()->sequence.text(), QStringLiteral("2 times"));
}

// Choosing another date on a correction must leave the saved visit number alone: "2 times" comes
// from the arguments, not from a count.
void TestReportSubmit::correctionDoesNotAskTheSequence() {
  Report r(kEditArguments);
  r.form()->fieldate.setText("2026-12-9");
  r.form()->dateChosen();
  QVERIFY(waitForQuietNetwork(r.host()));
  QCOMPARE(r.backend.count(kSequence), 0);
  QCOMPARE(r.form()->sequence.text(), QStringLiteral("2 times"));
}

void TestReportSubmit::leaderList() {
  Report r;
  // The first argument filters by name and the second is sent as the position. Numeric ids come
  // back as text, so users_id 3 becomes "3". This request names "users" as its database and passes
  // "zorv" as the company.
  const QVariantList all = await(r.form()->getLeaderList("", "Supervisor"));
  QCOMPARE(all.size(), 2);
  QCOMPARE(all.first().toMap(), (QVariantMap{{"id", "3"}, {"name", "Zainab Hassan"}, {"zone", "Basra"}}));
  QCOMPARE(r.backend.requestsTo(kLeaders).first().fields,
           (Fields{{"dbName", "users"}, {"position", "Supervisor"}, {"company", "zorv"}}));
  // Only "Ali Jasim" contains "Ali".
  QCOMPARE(await(r.form()->getLeaderList("Ali", "Supervisor")).size(), 1);
  // Letter case counts.
  QCOMPARE(await(r.form()->getLeaderList("ali", "Supervisor")).size(), 0);
  // A refusal gives an empty list rather than an exception.
  r.backend.script(kLeaders, ScriptedReply::json(R"({"status":"fail"})"));
  QCOMPARE(await(r.form()->getLeaderList("", "Supervisor")), QVariantList());
}

// The test class is declared in this source file, so its generated .moc file has to be included
// after it; without that the Q_OBJECT code would not link.
QTEST_MAIN(TestReportSubmit)
#include "tst_report_submit.moc"
