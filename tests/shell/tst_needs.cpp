// The help requests on screen, from both sides: what is asked for, the cards, the reminder with
// its notification, "Done" with its reload, and the failures of each.
#include "screen_fixture.h"

#include "control/needs/needs_request_con.h"
#include "model/class/needsmodal.h"
#include "view/needs/needs_request_view.h"

#include "platform/feedback/feedback.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {
// The two list endpoints are alternatives: a "Medical Rep." session reads this one by userName,
// while "Supervisor" and "Team leader" sessions read kAddressed by userID. Tests count calls to
// the other path to prove that just one was used.
const char* kRaised = "/API2/needs/new_needs_for_user.php";
const char* kAddressed = "/API2/needs/new_needs.php";
const char* kDone = "/API2/needs/needsupdate.php";
const char* kSend = "/API2/notification/send_notfication.php";

// Signed-in username of every Needs fixture, so it is expected both in the userName field of the
// list request and at the start of the reminder's body.
const QString kRepName = QStringLiteral("سارة علي");

// Builds one row as the backend would send it. The arguments follow the placeholder numbers, not
// their position in the text, which is why content fills %5 although it stands before %4. Texts
// are pasted in without JSON escaping, so a caller writes "\\n" to get a line break after parsing,
// and a bare quote would break the row.
QByteArray request(int id, const char* timestamp, const char* topic, const char* page, const char* content) {
  return QStringLiteral(
             R"({"notification_id":%1,"notification_timestamp":"%2","notification_title":"New Request",)"
             R"("notification_body":"Help request By سارة علي","notification_topic":"%3",)"
             R"("notification_content":"%5","notification_type":"need","notification_page":"%4"})")
      .arg(id)
      .arg(QString::fromUtf8(timestamp), QString::fromUtf8(topic), QString::fromUtf8(page),
           QString::fromUtf8(content))
      .toUtf8();
}

// Wraps ready-made row objects in a success reply, with a comma before each row but the first; an
// empty list gives "data":[]. Rows are not checked, which lets tests pass in incomplete or wrongly
// typed ones.
QByteArray rows(const QList<QByteArray>& list) {
  QByteArray joined;
  for (const QByteArray& row : list) joined += (joined.isEmpty() ? "" : ",") + row;
  return R"({"status":"success","data":[)" + joined + "]}";
}

// The two rows differ in topic, page and content, so a test can tell which card a button or label
// belongs to.
QByteArray twoRaised() {
  return rows({request(41, "2024-03-05 09:30:00", "user3", "Team leader, زينب حسن",
                       "Issue descripition on Dr. Hassan from Basra zone:\\nSamples"),
               request(42, "2024-12-25 18:05:00", "user4", "Supervisor, علي جاسم",
                       "Issue descripition on Dr. Aya from Basra zone:\\nPrices")});
}

// Signs in with the given position, which decides the list endpoint, the card title and the button
// offered on each card.
struct Needs : ScreenFixture {
  explicit Needs(const QString& position) : ScreenFixture(options(position)) {}
  // Static because it runs while the base class is still being constructed, before any member of
  // Needs exists.
  static Options options(const QString& position) {
    Options options;
    options.session = {{"position", position}, {"username", kRepName}, {"rule", "0"}};
    return options;
  }
  NeedsRequestCon* needs() { return controller<NeedsRequestCon>(); }
  // Opens the page on `reply` from `path`, as the home tile does, and waits for the list.
  void openOn(const char* path, const QByteArray& reply, int status = 200) {
    // The reply has to be scripted before the page opens, since opening it is what sends the list
    // request.
    backend.script(path, ScriptedReply::json(reply, status));
    openAlone("/NeedsRequsetView");
    // The wait ends on success and on any failure alike, as it rules out just the loading and
    // not-started states; failedLoads relies on this. needs() is tested first because the
    // controller may not exist yet.
    QVERIFY(QTest::qWaitFor([&] {
      return needs() && needs()->statusRequest != StatusRequest::loading &&
             needs()->statusRequest != StatusRequest::non;
    }));
  }
  // Without a page the result is an empty list. That differs from a list holding one empty string,
  // which means a card is there but its label is blank.
  QStringList texts(const QString& name) const {
    QStringList shown;
    if (page())
      for (const QLabel* label : page()->findChildren<QLabel*>(name)) shown << label->text();
    return shown;
  }
  QList<QPushButton*> buttons(const QString& name) const {
    return page() ? page()->findChildren<QPushButton*>(name) : QList<QPushButton*>();
  }
  // Looks through all notices told so far for an exact match, so a negative check means something
  // only after the action's outcome has been waited for.
  bool wasTold(const QString& text) const {
    for (const platform::Notice& notice : probe->told())
      if (notice.text == text) return true;
    return false;
  }
};
}  // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for its namesake. Screen tests each build their own Needs, so no session or scripted reply is
// carried from one to the next.
class TestNeeds : public QObject {
  Q_OBJECT
 private slots:
  void representativeSeesTheRequestsRaised();
  void leaderSeesTheRequestsAddressed();
  void daysWithoutLeadingZeros_data();
  void daysWithoutLeadingZeros();
  void rowWithoutTextsShowsThemEmpty();
  void failedLoads_data();
  void failedLoads();
  void doneThanksAndReloads();
  void doneRefused_data();
  void doneRefused();
  void doneOffline();
  void reminderGoesToTheRequestsTopic();
  void reminderToAMalformedTopicSendsNothing_data();
  void reminderToAMalformedTopicSendsNothing();
  void failedReminderShowsNoSuccess();
  void recordKeepsItsKeysInOrder();
};

void TestNeeds::representativeSeesTheRequestsRaised() {
  Needs n(QStringLiteral("Medical Rep."));
  n.openOn(kRaised, twoRaised());
  // Fields are compared as a list of pairs, so their order counts as well as their values.
  QCOMPARE(n.backend.requestsTo(kRaised).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"userName", kRepName}}));
  QCOMPARE(n.backend.count(kAddressed), 0);
  QCOMPARE(n.texts("appBarTitle"), QStringList{"Need Request"});
  // For a representative the title is built from the row's notification_page, meaning the person
  // asked, and not from its title or body.
  QCOMPARE(n.texts("needsTitle"), (QStringList{QStringLiteral("Request for:\nTeam leader, زينب حسن"),
                                               QStringLiteral("Request for:\nSupervisor, علي جاسم")}));
  QCOMPARE(n.texts("needsContent").first(),
           QStringLiteral("Issue descripition on Dr. Hassan from Basra zone:\nSamples"));
  QCOMPARE(n.buttons("needsReminderButton").size(), 2);
  QCOMPARE(n.buttons("needsReminderButton").first()->text(), QStringLiteral("Reminder"));
  QVERIFY(n.buttons("needsDoneButton").isEmpty());
}

void TestNeeds::leaderSeesTheRequestsAddressed() {
  Needs n(QStringLiteral("Supervisor"));
  n.openOn(kAddressed,
           rows({request(41, "2024-03-05 09:30:00", "user17", "Supervisor, علي جاسم", "Prices")}));
  // The userID is sent with its prefix, as "user17" and not 17, the same form the row's topic has.
  QCOMPARE(n.backend.requestsTo(kAddressed).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"userID", "user17"}}));
  QCOMPARE(n.backend.count(kRaised), 0);
  // A leader sees notification_body unchanged, which names the person asking.
  QCOMPARE(n.texts("needsTitle"), QStringList{QStringLiteral("Help request By سارة علي")});
  QCOMPARE(n.buttons("needsDoneButton").size(), 1);
  QCOMPARE(n.buttons("needsDoneButton").first()->text(), QStringLiteral("Done"));
  QVERIFY(n.buttons("needsReminderButton").isEmpty());
}

// Times at both ends of the day guard against a time zone shift: one hour forward would turn
// 23:59:59 on 25 December into the 26th, and one hour back would turn midnight on 9 January into
// the 8th. Both the space and the "T" separator must parse.
void TestNeeds::daysWithoutLeadingZeros_data() {
  QTest::addColumn<QString>("timestamp");
  QTest::addColumn<QString>("shown");
  QTest::newRow("5 March") << "2024-03-05 09:30:00"
                           << "5/3/2024";
  QTest::newRow("25 December") << "2024-12-25 23:59:59"
                               << "25/12/2024";
  QTest::newRow("ISO form") << "2024-01-09T00:00:00"
                            << "9/1/2024";
}

void TestNeeds::daysWithoutLeadingZeros() {
  QFETCH(QString, timestamp);
  QFETCH(QString, shown);
  QJsonObject row{{"notification_timestamp", timestamp}};
  const NeedsModel model = NeedsModel::fromJson(row);
  // The timestamp is optional, so it must be known to be set before the next line dereferences it.
  QVERIFY(model.notificationTimestamp);
  QCOMPARE(NeedsRequsetView::dayText(*model.notificationTimestamp), shown);
}

// Absent texts must not drop the row or fail the load: one card still appears, with its three
// labels blank.
void TestNeeds::rowWithoutTextsShowsThemEmpty() {
  Needs n(QStringLiteral("Team leader"));
  n.openOn(kAddressed, rows({R"({"notification_id":7,"notification_topic":"user17"})"}));
  QCOMPARE(n.texts("needsTitle"), QStringList{QString()});
  QCOMPARE(n.texts("needsContent"), QStringList{QString()});
  QCOMPARE(n.texts("needsDay"), QStringList{QString()});
}

// A refusal inside a 200 reply, an HTTP error and a row that can't be read end in three different
// states. The last has a string where notification_id should be a number, and is reported as
// offlinefailure although the reply did arrive.
void TestNeeds::failedLoads_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<int>("status");
  QTest::addColumn<StatusRequest>("kind");
  QTest::newRow("refused") << QByteArray(R"({"status":"fail"})") << 200 << StatusRequest::fail;
  QTest::newRow("server error") << QByteArray("oops") << 500 << StatusRequest::serverException;
  QTest::newRow("a row of the wrong type")
      << rows({R"({"notification_id":"7"})"}) << 200 << StatusRequest::offlinefailure;
}

void TestNeeds::failedLoads() {
  QFETCH(QByteArray, reply);
  QFETCH(int, status);
  QFETCH(StatusRequest, kind);
  Needs n(QStringLiteral("Supervisor"));
  n.openOn(kAddressed, reply, status);
  QCOMPARE(toString(n.needs()->statusRequest), toString(kind));
  QVERIFY(n.texts("needsTitle").isEmpty());
}

void TestNeeds::doneThanksAndReloads() {
  Needs n(QStringLiteral("Supervisor"));
  n.openOn(kAddressed, rows({request(41, "2024-03-05 09:30:00", "user17", "Supervisor, x", "Prices")}));
  n.backend.script(kDone, ScriptedReply::json(R"({"status":"success"})"));
  // The first load has already been answered by now, so this reply serves the reload. Its row 43
  // has other content than row 41, which shows the list was really replaced.
  n.backend.script(
      kAddressed,
      ScriptedReply::json(rows({request(43, "2024-03-06 10:00:00", "user17", "Supervisor, x", "Another")})));
  n.buttons("needsDoneButton").first()->click();
  // The click only starts the request, so the result has to be polled for; once the thanks are
  // shown, the Done request has been recorded and can be inspected.
  QTRY_VERIFY(n.wasTold("Thank you for helping"));
  QCOMPARE(n.backend.requestsTo(kDone).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"}, {"notificationID", "41"}}));
  QCOMPARE(n.probe->topDialog()->title, QStringLiteral("Success"));
  // Reloaded: the list shows what the backend holds now.
  QTRY_COMPARE(n.texts("needsContent"), QStringList{"Another"});
  QCOMPARE(n.backend.count(kAddressed), 2);
}

// The HTTP error carries a success body on purpose: the status code alone must be enough to
// refuse.
void TestNeeds::doneRefused_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<int>("status");
  QTest::newRow("status not success") << QByteArray(R"({"status":"fail"})") << 200;
  QTest::newRow("HTTP error") << QByteArray(R"({"status":"success"})") << 500;
  QTest::newRow("not JSON") << QByteArray("<html>") << 200;
}

void TestNeeds::doneRefused() {
  QFETCH(QByteArray, reply);
  QFETCH(int, status);
  Needs n(QStringLiteral("Supervisor"));
  n.openOn(kAddressed, rows({request(41, "2024-03-05 09:30:00", "user17", "Supervisor, x", "Prices")}));
  n.backend.script(kDone, ScriptedReply::json(reply, status));
  n.buttons("needsDoneButton").first()->click();
  QTRY_COMPARE(n.probe->shownSnackbarMessages(), QStringList{"There are some error, please try again"});
  QVERIFY(!n.wasTold("Thank you for helping"));
  // Still just the opening load: a refused Done neither reloads the list nor removes the card.
  QCOMPARE(n.backend.count(kAddressed), 1);
  QCOMPARE(n.texts("needsTitle").size(), 1);
}

void TestNeeds::doneOffline() {
  Needs n(QStringLiteral("Supervisor"));
  n.openOn(kAddressed, rows({request(41, "2024-03-05 09:30:00", "user17", "Supervisor, x", "Prices")}));
  // Stopped only after the list has loaded, so it is the Done request that finds no server. This
  // case gets a dialog instead of the snackbar used for refusals.
  n.backend.stopListening();
  n.buttons("needsDoneButton").first()->click();
  QTRY_VERIFY(n.probe->dialogTitles().contains("No Internet"));
  QVERIFY(n.probe->shownSnackbarMessages().isEmpty());
  QCOMPARE(n.texts("needsTitle").size(), 1);
}

void TestNeeds::reminderGoesToTheRequestsTopic() {
  Needs n(QStringLiteral("Medical Rep."));
  n.openOn(kRaised, twoRaised());
  n.backend.script(kSend, ScriptedReply::json(R"({"status":"success"})"));
  // Clicks the second card, so the request must carry row 42's topic and content; with the first
  // card's data the topic would be "user3".
  n.buttons("needsReminderButton").at(1)->click();
  QTRY_VERIFY(n.wasTold("Reminder has been successfully sent."));
  const QList<RecordedRequest> sent = n.backend.requestsTo(kSend);
  QCOMPARE(sent.size(), 1);
  QStringList names;
  for (const auto& [name, value] : sent.first().fields) names << name;
  // Pins the names and their order. The timestamp is checked by name alone, while the other values
  // that come from the row or session are compared below.
  QCOMPARE(names, (QStringList{"dbName", "timestamp", "title", "body", "topic", "content", "type", "page"}));
  QCOMPARE(sent.first().field("title"), QStringLiteral("Reminder for Help"));
  QCOMPARE(sent.first().field("body"), kRepName + QStringLiteral(" is sending you a reminder about help"));
  QCOMPARE(sent.first().field("topic"), QStringLiteral("user4"));
  QCOMPARE(sent.first().field("content"),
           QStringLiteral("Issue descripition on Dr. Aya from Basra zone:\nPrices"));
  // The reminder does not copy the row's own type "need" or its page; both go out as "none".
  QCOMPARE(sent.first().field("type"), QStringLiteral("none"));
  QCOMPARE(sent.first().field("page"), QStringLiteral("none"));
  // The list is not reloaded.
  QCOMPARE(n.backend.count(kRaised), 1);
}

// A topic must be "user" followed by an id. The last case has the prefix but only spaces after it,
// and "zorv3" has an id but the wrong prefix.
void TestNeeds::reminderToAMalformedTopicSendsNothing_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::newRow("no topic") << QByteArray(R"({"notification_id":5,"notification_content":"x"})");
  QTest::newRow("null topic") << QByteArray(R"({"notification_id":5,"notification_topic":null})");
  QTest::newRow("a tenant topic") << QByteArray(R"({"notification_id":5,"notification_topic":"zorv3"})");
  QTest::newRow("no id after user") << QByteArray(R"({"notification_id":5,"notification_topic":"user  "})");
}

void TestNeeds::reminderToAMalformedTopicSendsNothing() {
  QFETCH(QByteArray, row);
  Needs n(QStringLiteral("Medical Rep."));
  n.openOn(kRaised, rows({row}));
  // A success is scripted so that a reminder sent by mistake would be thanked for and caught by
  // the last check.
  n.backend.script(kSend, ScriptedReply::json(R"({"status":"success"})"));
  n.buttons("needsReminderButton").first()->click();
  QTRY_COMPARE(n.probe->shownSnackbarMessages(), QStringList{"There is an error, please try again"});
  QCOMPARE(n.backend.count(kSend), 0);
  QVERIFY(!n.wasTold("Reminder has been successfully sent."));
}

void TestNeeds::failedReminderShowsNoSuccess() {
  Needs n(QStringLiteral("Medical Rep."));
  n.openOn(kRaised, twoRaised());
  n.backend.script(kSend, ScriptedReply::json(R"({"status":"fail"})", 500));
  n.buttons("needsReminderButton").first()->click();
  // Waits for the request first and then for a snackbar, so the absence of the success notice is
  // checked after the failure has been handled. The snackbar's wording is left open.
  QTRY_COMPARE(n.backend.count(kSend), 1);
  QTRY_VERIFY(!n.probe->shownSnackbarMessages().isEmpty());
  QVERIFY(!n.wasTold("Reminder has been successfully sent."));
}

void TestNeeds::recordKeepsItsKeysInOrder() {
  const QJsonObject row =
      QJsonDocument::fromJson(request(41, "2024-03-05 09:30:00", "user3", "Team leader, x", "c")).object();
  const platform::OrderedMap json = NeedsModel::fromJson(row).toJson();
  QStringList keys;
  for (const auto& [key, value] : json) keys << key;
  QCOMPARE(keys, (QStringList{"notification_id", "notification_timestamp", "notification_title",
                              "notification_body", "notification_topic", "notification_content",
                              "notification_type", "notification_page"}));
  QCOMPARE(json[0].second.toLongLong(), 41);
  // The timestamp is not written back as it was read: the space becomes "T" and milliseconds are
  // added.
  QCOMPARE(json[1].second.toString(), QStringLiteral("2024-03-05T09:30:00.000"));
  // Absent keys are written as null.
  const platform::OrderedMap empty = NeedsModel::fromJson(QJsonObject()).toJson();
  // The key is passed as the failure message, so a value that is not null is reported by name.
  for (const auto& [key, value] : empty) QVERIFY2(value.isNull(), qPrintable(key));
}

// Supplies main() and the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNeeds)
#include "tst_needs.moc"
