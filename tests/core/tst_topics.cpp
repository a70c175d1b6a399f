/*
 * Checks which push topics a user gets, how the list is saved and undone, and what is sent when a
 * notification goes out. The tests put session values into the preferences, call the code under
 * test on an AppFixture, and look at the result in up to three places: the saved "topicList", the
 * calls caught by PushRecorder, and the requests caught by FakeBackend. PushRecorder takes over
 * the push channels, so it has to be installed before the first push call. Saving and subscribing
 * happen later than the call that asks for them, hence the waiting checks.
 */
#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "fake_time_server.h"
#include "settle.h"
#include "test_await.h"

#include "control/myservice/my_service.h"
#include "control/notification/push_messaging.h"
#include "model/class/app_exception.h"
#include "model/function/send_notification_class.h"
#include "model/function/subscribe_to_topic.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"

#include <QTest>

#include <optional>

using namespace testing_support;

namespace {
// Records what the push plugins are asked: the core initialises the client, messaging subscribes.
struct PushRecorder {
  // Topics are kept in the order asked for, repeats included, because the tests compare whole
  // lists.
  QStringList subscribed;
  QStringList unsubscribed;
  int initialised = 0;
  // The handlers keep the address of this recorder, so it must stay where it is once installed; a
  // copy would not see the calls.
  void install(engine::Channels& channels) {
    channels.setHandler("velmora/push_core",
                        [this](const QString& method, const QVariant&, const engine::ChannelReply& reply) {
                          if (method == "initializeApp") ++initialised;
                          // Every method on this channel gets the same successful answer, but only
                          // initializeApp is counted.
                          reply.success(QVariantMap{{"name", "[DEFAULT]"}});
                        });
    channels.setHandler("velmora/push_messaging", [this](const QString& method, const QVariant& args,
                                                         const engine::ChannelReply& reply) {
      const QString topic = args.toMap().value("topic").toString();
      if (method == "subscribeToTopic") subscribed << topic;
      if (method == "unsubscribeFromTopic") unsubscribed << topic;
      reply.success(true);
    });
  }
};

platform::Preferences* prefs(AppFixture& app) { return &app.preferences(); }

// Stores each value as text, numbers included, without waiting for the writes to finish.
void session(AppFixture& app, const QVariantMap& values) {
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    prefs(app)->setString(it.key(), it.value().toString());
}
}  // namespace

class TestTopics : public QObject {
  Q_OBJECT
 private slots:
  void topicsOfAUser_data();
  void topicsOfAUser();
  void unsubscribing();
  void signOutDropsAPendingSave();
  void sanitizing_data();
  void sanitizing();
  void sendingTopics_data();
  void sendingTopics();
  void sendingNeedsATenant_data();
  void sendingNeedsATenant();
  void pushClientIsInitialisedOncePerRun();
};

void TestTopics::topicsOfAUser_data() {
  QTest::addColumn<QVariantMap>("session");
  QTest::addColumn<QStringList>("topics");
  const QString rusafa = QString::fromUtf8("بغداد /الرصافة");
  // The expected order is company, company with position, company with rule, "user" with id, then
  // the zone topics. "Medical Rep." loses its space and its dot becomes an underscore, which gives
  // "zorvMedicalRep_".
  QTest::newRow("a representative") << QVariantMap{{"company", "zorv"},
                                                   {"rule", "0"},
                                                   {"id", "17"},
                                                   {"position", "Medical Rep."},
                                                   {"zone", rusafa}}
                                    << QStringList{
                                           "zorv",   "zorvMedicalRep_",     "zorv0",
                                           "user17", "zorvBaghdadAlRusafa", "zorvBaghdadAlRusafaMedicalRep_"};
  // Spaces are removed from company and position, and the zone is split at the comma and trimmed.
  // The topics for both zones come first, then both again with the position, so 4 + 2 + 2 = 8
  // topics.
  QTest::newRow("a company with spaces, two zones")
      << QVariantMap{{"company", "Zem Pharma"},
                     {"rule", "1"},
                     {"id", "3"},
                     {"position", "Team leader"},
                     {"zone", QString::fromUtf8(" البصرة , كربلاء ")}}
      << QStringList{"ZemPharma",
                     "ZemPharmaTeamleader",
                     "ZemPharma1",
                     "user3",
                     "ZemPharmaBasra",
                     "ZemPharmaKarbala",
                     "ZemPharmaBasraTeamleader",
                     "ZemPharmaKarbalaTeamleader"};
  // An empty zone still counts as one zone and adds nothing to the name, so the company topic and
  // the position topic each appear twice. The list is not freed of repeats.
  QTest::newRow("an empty zone repeats the tenant topics")
      << QVariantMap{{"company", "zorv"}, {"rule", "2"}, {"id", "9"}, {"position", "Manager"}, {"zone", ""}}
      << QStringList{"zorv", "zorvManager", "zorv2", "user9", "zorv", "zorvManager"};
  // A zone with no Latin word is not skipped: its Arabic letters come out as underscores, and so
  // does the space between x and y.
  QTest::newRow("a zone without a topic word")
      << QVariantMap{{"company", "zorv"},
                     {"rule", "0"},
                     {"id", "5"},
                     {"position", "MSL"},
                     {"zone", QString::fromUtf8("العراق /x y")}}
      << QStringList{"zorv", "zorvMSL", "zorv0", "user5", "zorv______x_y", "zorv______x_yMSL"};
  // Missing values act as empty strings, so only the fixed "user" is left in the fourth place.
  QTest::newRow("nothing in the session") << QVariantMap{} << QStringList{"", "", "", "user", "", ""};
}

void TestTopics::topicsOfAUser() {
  // This local hides the helper of the same name, which is why the helper is called with a leading
  // :: below.
  QFETCH(QVariantMap, session);
  QFETCH(QStringList, topics);
  AppFixture app;
  PushRecorder push;
  push.install(app.testEngine().channels());
  ::session(app, session);
  setupUserNotifications(app.host().registry().find<MyService>(), true);
  // Saved half a second later, not at once.
  QVERIFY(!prefs(app)->containsKey("topicList"));
  QTRY_VERIFY(prefs(app)->containsKey("topicList"));
  QCOMPARE(*prefs(app)->getStringList("topicList"), topics);
  // Subscribing has its own wait because it may still be under way when the list is already saved.
  QTRY_COMPARE(push.subscribed, topics);
}

void TestTopics::unsubscribing() {
  AppFixture app;
  PushRecorder push;
  push.install(app.testEngine().channels());
  MyService* service = app.host().registry().find<MyService>();
  // Nothing saved: "topicList" is removed and the push service is not asked.
  prefs(app)->setStringList("topicList", {});
  setupUserNotifications(service, false);
  QVERIFY(!prefs(app)->containsKey("topicList"));
  prefs(app)->setStringList("topicList", {"zorv", "user17"});
  setupUserNotifications(service, false);
  // No session values are set in this test, so these topics can only come from the saved list, not
  // from working them out again.
  QTRY_COMPARE(push.unsubscribed, (QStringList{"zorv", "user17"}));
  QVERIFY(push.subscribed.isEmpty());
}

void TestTopics::signOutDropsAPendingSave() {
  AppFixture app;
  PushRecorder push;
  push.install(app.testEngine().channels());
  session(app, {{"company", "zorv"}, {"id", "1"}});
  setupUserNotifications(app.host().registry().find<MyService>(), true);
  await(prefs(app)->clear());  // sign-out, before the save is due
  // The save is due after about 500 ms; waiting 700 leaves a margin, so a missing list means it
  // was dropped and not just late.
  QVERIFY(waitPast(700));      // the save was due by then
  QVERIFY(!prefs(app)->containsKey("topicList"));
}

void TestTopics::sanitizing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("topic");
  QTest::newRow("letters, digits, underscore") << "zorv_2a"
                                               << "zorv_2a";
  // Here the space becomes an underscore, while the topics of a user lose theirs, so the spaces
  // there are taken out before this step.
  QTest::newRow("dots and spaces") << "Medical Rep."
                                   << "Medical_Rep_";
  QTest::newRow("Arabic") << QString::fromUtf8("أب") << "__";
}

void TestTopics::sanitizing() {
  QFETCH(QString, text);
  QFETCH(QString, topic);
  QCOMPARE(sanitizeTopic(text), topic);
  // Does not depend on the row. The " /" between the two parts of the zone vanishes instead of
  // becoming an underscore.
  QCOMPARE(transliterateZone(QString::fromUtf8("بغداد /الكرخ")), QStringLiteral("BaghdadAlKarkh"));
}

void TestTopics::sendingTopics_data() {
  QTest::addColumn<QString>("sender");
  QTest::addColumn<QStringList>("fields");  // title, body, topic, content, type, page
  QTest::newRow("one user, defaults")
      << "user" << QStringList{"Hi", "Body", "user42", "Long", "none", "none"};
  QTest::newRow("one user, a help request")
      << "need" << QStringList{"Help", "Body", "user42", "Long", "need", "Supervisor"};
  QTest::newRow("the tenant") << "company" << QStringList{"Hi", "Body", "Zem Pharma", "Long", "none", "none"};
  // The Arabic zone passed by the test is turned into its Latin word, while the "Atlantis" of the
  // next row has none and goes through unchanged.
  QTest::newRow("a zone with a word")
      << "zone" << QStringList{"Hi", "Body", "Zem PharmaBasra", "Long", "none", "none"};
  QTest::newRow("a zone without one")
      << "zone?" << QStringList{"Hi", "Body", "Zem PharmaAtlantis", "Long", "none", "none"};
  // The caller passes just the content; title, body and the 2 after the company name are set by
  // sendForRule itself.
  QTest::newRow("company-wide users")
      << "rule"
      << QStringList{
             "Vacation Request", "New vacation has been requested", "Zem Pharma2", "Long", "none", "none"};
}

void TestTopics::sendingTopics() {
  QFETCH(QString, sender);
  QFETCH(QStringList, fields);
  FakeBackend backend;
  backend.script("/API2/notification/send_notfication.php", ScriptedReply::json(R"({"status":"success"})"));
  FakeTimeServer time;
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  // The sender needs a network time for its timestamp; the "without network time" row further down
  // shows that it fails without one.
  options.config.timeServer = time.host();
  options.config.timePort = time.port();
  AppFixture app(options);
  session(app, {{"company", "Zem Pharma"}});
  MyService* service = app.host().registry().find<MyService>();
  SendNotificationService notify(app.host());
  if (sender == "user") await(notify.sendForByUserID("Hi", "Body", "42", "Long"));
  // The call takes the page before the type, but the request carries the type before the page, so
  // "Supervisor", "need" is expected as "need", "Supervisor".
  if (sender == "need") await(notify.sendForByUserID("Help", "Body", "42", "Long", "Supervisor", "need"));
  if (sender == "company") await(notify.sendForCompany("Hi", "Body", service, "Long"));
  if (sender == "zone") await(notify.sendForZone("Hi", "Body", service, QString::fromUtf8("البصرة"), "Long"));
  if (sender == "zone?") await(notify.sendForZone("Hi", "Body", service, "Atlantis", "Long"));
  if (sender == "rule") await(notify.sendForRule(service, "Long"));
  // value(0) gives an empty record when no request arrived, so the next comparison fails cleanly
  // instead of reading past the end.
  const RecordedRequest sent = backend.requestsTo("/API2/notification/send_notfication.php").value(0);
  QCOMPARE(sent.fieldNames(),
           (QStringList{"dbName", "timestamp", "title", "body", "topic", "content", "type", "page"}));
  QCOMPARE(sent.field("dbName"), QStringLiteral("Zem Pharma"));
  // The moment of sending varies from run to run, so only its format is checked.
  QVERIFY(QDateTime::fromString(sent.field("timestamp"), "yyyy-MM-dd HH:mm:ss").isValid());
  QStringList values;
  for (const char* key : {"title", "body", "topic", "content", "type", "page"}) values << sent.field(key);
  QCOMPARE(values, fields);
}

void TestTopics::sendingNeedsATenant_data() {
  QTest::addColumn<QString>("sender");
  QTest::newRow("the tenant") << "company";
  QTest::newRow("a zone") << "zone";
  QTest::newRow("company-wide users") << "rule";
  QTest::newRow("one user, without network time") << "user";
}

void TestTopics::sendingNeedsATenant() {
  QFETCH(QString, sender);
  FakeBackend backend;
  AppFixture::Options options;
  options.config.base = backend.baseUrl();
  // No session is stored and no time server is set, so the first three senders lack a company and
  // the last one lacks the time.
  AppFixture app(options);
  MyService* service = app.host().registry().find<MyService>();
  SendNotificationService notify(app.host());
  // The call hands back a task that fails; it never throws itself, so a caller that starts one from
  // a slot without awaiting it cannot take the process down.
  std::optional<QCoro::Task<QJsonObject>> task;
  try {
    if (sender == "company") task.emplace(notify.sendForCompany("Hi", "Body", service, "x"));
    if (sender == "zone")
      task.emplace(notify.sendForZone("Hi", "Body", service, QString::fromUtf8("البصرة"), "x"));
    if (sender == "rule") task.emplace(notify.sendForRule(service, "x"));
    if (sender == "user") task.emplace(notify.sendForByUserID("Hi", "Body", "4", "x"));
  } catch (const std::exception& error) {
    QFAIL(qPrintable(QStringLiteral("the call threw before its task existed: ") +
                     QString::fromUtf8(error.what())));
  }
  // Also catches a row whose sender matches none of the branches above, which would leave the
  // optional empty.
  QVERIFY(task);
  // A task can be moved but not copied, and its stored exception comes out only when it is
  // awaited.
  QVERIFY_THROWS_EXCEPTION(AppException, await(std::move(*task)));
  // The failure must come before the request is made, so the backend sees nothing.
  QCOMPARE(backend.count("/API2/notification/send_notfication.php"), 0);
}

void TestTopics::pushClientIsInitialisedOncePerRun() {
  AppFixture app;
  PushRecorder push;
  push.install(app.testEngine().channels());
  AppHost* host = &app.host();
  // The first to ask is a page being built; the client outlives it.
  app.addPage("/asking", [host](platform::PageContext&, QWidget*) {
    PushMessaging::of(*host).subscribeToTopic("zorv");
  });
  app.router().offAllNamed("/asking");
  app.router().offAllNamed("/asking");  // a fresh page, the first one gone
  // Asked from outside a page, after the page that first created the client has been replaced.
  PushMessaging::of(*host).unsubscribeFromTopic("zorv");
  // This is the last call made, so once it is recorded the two earlier subscriptions can be
  // compared without a further wait.
  QTRY_COMPARE(push.unsubscribed, QStringList{"zorv"});
  QCOMPARE(push.subscribed, (QStringList{"zorv", "zorv"}));
  // Two page builds and one direct call ask for the client three times, yet the core is
  // initialised once.
  QCOMPARE(push.initialised, 1);
}

QTEST_MAIN(TestTopics)
#include "tst_topics.moc"
