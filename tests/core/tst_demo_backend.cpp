/*
 * Starts an in-process backend, sends it form posts, and compares the JSON that comes back and,
 * where the backend keeps records, its own state. One whole-second moment and one gateway are made
 * once for the run; the backend is rebuilt from that moment before every test, so fixture ages are
 * exact and records added by one test do not reach the next. Most requests go through post(),
 * which turns a reply into an Answer; uploads, the probe, the time query and the command-line
 * checks take their own ways. Data-driven tests read their inputs and expected results from the
 * table slot that shares their name.
 */
#include "demo_backend.h"
#include "features/accounts.h"
#include "features/contact.h"
#include "features/daily_report.h"
#include "features/notifications.h"
#include "test_await.h"
#include "test_paths.h"

#include "platform/net/clock.h"
#include "platform/net/http_gateway.h"
#include "platform/net/ntp_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

using platform::FormFields;
using testing_support::await;

namespace {

// A reply reduced to what the tests compare. The field is the HTTP status, or -1 when nothing
// answered, while state() is the word in the JSON body; the two are independent, as a refused
// request may still come with HTTP 200.
struct Answer {
  int status = 0;
  QJsonObject object;
  // Gives an empty array both when "data" is missing and when it holds no rows, so a test that
  // must tell these apart looks into the object itself.
  QJsonArray rows() const { return object.value(QLatin1String("data")).toArray(); }
  QString state() const { return object.value(QLatin1String("status")).toString(); }
};

// An integral JSON number, or -1: ids must arrive as numbers, not as texts.
qint64 integral(const QJsonValue& value) {
  // A missing key yields an undefined value, which is not a double either, so absent ids and ids
  // sent as "7" both come back as -1.
  if (!value.isDouble()) return -1;
  const double number = value.toDouble();
  // Casting there and back drops any fraction: 7 stays 7, while 7.5 becomes 7.0, differs, and
  // gives -1.
  return number == double(qint64(number)) ? qint64(number) : -1;
}

// One character from the Arabic block U+0600 to U+06FF is enough, so mixed text counts; an empty
// text does not.
bool hasArabicLetters(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// Keeps one entry per row in reply order, with -1 for a row that lacks the key. Comparing the
// whole list therefore checks count, order and values at once.
QList<qint64> idsOf(const QJsonArray& rows, const QString& key) {
  QList<qint64> ids;
  for (const QJsonValue& row : rows) ids << integral(row.toObject().value(key));
  return ids;
}

// The topics asked for on behalf of user 1, separated by commas. Topics match whole: fixture 9
// belongs to "zorv2" and stays out of these results although "zorv" is a prefix of it.
const QString kRepTopics = QStringLiteral("zorv,user1,zorv0,zorvMedicalRep_,zorvBasra,zorvBasraMedicalRep_");

}  // namespace

// The demo backend over real HTTP and UDP on loopback, asked the way the client asks: through the
// platform's gateway, whose form encoding the product uses.
class TestDemoBackend : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before all tests, and init() and cleanup() around every test, including
  // each row of a data table, so each row has a backend of its own.
  void initTestCase();
  void init();
  void cleanup();

  // Qt Test pairs a table with its test by the "_data" ending, so the two must be renamed
  // together.
  void signInBranches_data();
  void signInBranches();
  void signInSendsTheWholeUserRow();
  void aNewAccountsWayIn();
  void profile_data();
  void profile();
  void doctorsOfAZone_data();
  void doctorsOfAZone();
  void lists_data();
  void lists();
  void fetchFiltersByTopicAndTime_data();
  void fetchFiltersByTopicAndTime();
  void sentNotificationComesBackFirst();
  void sessionStartsAndMessagesAreKept();
  void protocolEdges();
  void fixturesAreTheSameOnEveryStart();
  void networkTimeFollowsTheSystemClock();
  void notificationsArriveAfterSignIn_data();
  void notificationsArriveAfterSignIn();
  void helpServesNothing_data();
  void helpServesNothing();
  void largeListsServeTheirCounts_data();
  void largeListsServeTheirCounts();
  void largeListsOfNotificationsArriveWithEachSignIn();

 private:
  Answer post(const QString& endpoint, const FormFields& fields);
  // Counts back from m_now and not from the current clock, so ago(90 * 60) names the same second
  // for the whole run, however long the tests take.
  QString ago(qint64 seconds) const { return m_now.addSecs(-seconds).toString(demo::kDateTimeFormat); }

  // The moment from which every backend dates its fixtures; ago() and the expected results depend
  // on the same value.
  QDateTime m_now;
  std::unique_ptr<platform::HttpGateway> m_gateway;  // one network manager for the whole run
  std::unique_ptr<demo::DemoBackend> m_backend;      // fresh for every test: some tests add records
};

void TestDemoBackend::initTestCase() {
  // Whole seconds, as the backend's timestamps have them.
  m_now = QDateTime::currentDateTime();
  // Takes off the millisecond part, so 10:15:30.480 becomes 10:15:30.000.
  m_now = m_now.addMSecs(-m_now.time().msec());
  // This base address carries no port because post() hands over a full address each time. The
  // probe goes to the gateway's own base address, so protocolEdges() builds a second gateway.
  m_gateway = std::make_unique<platform::HttpGateway>(QUrl(QStringLiteral("http://127.0.0.1")),
                                                      platform::GatewayOptions{.probeTimeoutMs = 2000});
}

void TestDemoBackend::init() {
  // The tests learn the HTTP address from baseUrl() and the time port from timePort() after this,
  // so neither is written into them.
  m_backend = std::make_unique<demo::DemoBackend>(0, 0, m_now);
  // As the program runs it: the endpoints on a thread of their own.
  m_backend->answerOnWorker();
  // A failure here makes Qt Test skip the test itself, so the tests can take a listening backend
  // for granted.
  QVERIFY2(m_backend->isListening(), qPrintable(m_backend->errorString()));
}

// Ends the old backend before init() builds the next one. Assigning over it in init() would
// construct the new one while the old one was still alive.
void TestDemoBackend::cleanup() { m_backend.reset(); }

// Sends one form to an endpoint under /API2/ and waits for the reply. Needs the backend that
// init() makes, since the address comes from it.
Answer TestDemoBackend::post(const QString& endpoint, const FormFields& fields) {
  // The leading slash replaces the path of the base address and keeps its scheme, host and port.
  const QUrl url = m_backend->baseUrl().resolved(QUrl(QStringLiteral("/API2/") + endpoint));
  const platform::HttpReply reply = await(m_gateway->postForm(url, fields));
  Answer answer;
  // Keeps "no answer" apart from every HTTP status, so a comparison with 200 or 404 fails clearly
  // when nothing replied.
  answer.status = reply.answered ? reply.status : -1;
  // A body that is not a JSON object parses to an empty one, whose state() is empty and which has
  // no rows. Comparing state() first keeps such a reply from passing as a valid empty list.
  answer.object = QJsonDocument::fromJson(reply.body).object();
  return answer;
}

// Lists what each account and each mistake leads to. The values of a row must follow the order of
// the columns and have exactly their types.
void TestDemoBackend::signInBranches_data() {
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("otpApproved");
  QTest::addColumn<QString>("infoUpdated");
  // The ids below carry the "ll" suffix because Qt Test does not convert between types: a plain
  // int would not fit a qint64 column.
  QTest::addColumn<qint64>("id");  // -1: no row
  QTest::addColumn<QString>("position");
  QTest::addColumn<qint64>("rule");

  const QString pass = demo::kPassword;
  using namespace demo::accounts;
  QTest::newRow("representative") << kRepresentative << pass << "success"
                                  << "Yes"
                                  << "Yes" << 1ll << "Medical Rep." << 0ll;
  // Reaches the same user 1 as the row above, so letter case in the e-mail does not matter.
  QTest::newRow("e-mail in capitals") << "REP@Zorv.Demo" << pass << "success"
                                      << "Yes"
                                      << "Yes" << 1ll << "Medical Rep." << 0ll;
  QTest::newRow("second representative") << kRepresentativeBaghdad << pass << "success"
                                         << "Yes"
                                         << "Yes" << 2ll << "Medical Rep." << 0ll;
  QTest::newRow("team leader") << kTeamLeader << pass << "success"
                               << "Yes"
                               << "Yes" << 3ll << "Team leader" << 1ll;
  QTest::newRow("supervisor") << kSupervisor << pass << "success"
                              << "Yes"
                              << "Yes" << 4ll << "Supervisor" << 1ll;
  QTest::newRow("MSL") << kMsl << pass << "success"
                       << "Yes"
                       << "Yes" << 5ll << "MSL" << 1ll;
  QTest::newRow("MSL junior") << kMslJunior << pass << "success"
                              << "Yes"
                              << "Yes" << 6ll << "MSL Junior" << 0ll;
  QTest::newRow("HR") << kHr << pass << "success"
                      << "Yes"
                      << "Yes" << 7ll << "H.R." << 2ll;
  QTest::newRow("manager") << kManager << pass << "success"
                           << "Yes"
                           << "Yes" << 8ll << "Manager" << 2ll;
  // An unverified e-mail is not a failed sign-in: the state is "success" and the user row is sent,
  // with only the flag saying "No".
  QTest::newRow("not verified") << kNotVerified << pass << "success"
                                << "No"
                                << "Yes" << 9ll << "Medical Rep." << 0ll;
  QTest::newRow("no personal information") << kNoPersonalInfo << pass << "success"
                                           << "Yes"
                                           << "No" << 10ll << "Medical Rep." << 0ll;
  // Being not activated is told only to someone with the right password; the next row, with a
  // wrong one, gets plain "failure". The password is therefore judged before the activation.
  QTest::newRow("not activated") << kNotActivated << pass << "not approved"
                                 << ""
                                 << "" << -1ll << "" << 0ll;
  QTest::newRow("not activated, wrong password") << kNotActivated << "x"
                                                 << "failure"
                                                 << ""
                                                 << "" << -1ll << "" << 0ll;
  QTest::newRow("wrong password") << kRepresentative << "Demo@2025"
                                  << "failure"
                                  << ""
                                  << "" << -1ll << "" << 0ll;
  // Unlike the e-mail, the password must match in letter case.
  QTest::newRow("password in other case") << kRepresentative << "demo@2026"
                                          << "failure"
                                          << ""
                                          << "" << -1ll << "" << 0ll;
  QTest::newRow("empty password") << kRepresentative << ""
                                  << "failure"
                                  << ""
                                  << "" << -1ll << "" << 0ll;
  // Gives the same state as a wrong password for a known account.
  QTest::newRow("unknown e-mail") << "nobody@zorv.demo" << pass << "failure"
                                  << ""
                                  << "" << -1ll << "" << 0ll;
}

void TestDemoBackend::signInBranches() {
  QFETCH(QString, email);
  QFETCH(QString, password);
  QFETCH(QString, status);
  QFETCH(QString, otpApproved);
  QFETCH(QString, infoUpdated);
  QFETCH(qint64, id);
  QFETCH(QString, position);
  QFETCH(qint64, rule);

  const FormFields fields{{"dbName", "users"}, {"email", email}, {"password", password}};
  const Answer answer = post("auth/new_sign_in.php", fields);
  QCOMPARE(answer.status, 200);
  QCOMPARE(answer.state(), status);
  // Checked on the object because rows() would also be empty if "data" were missing: a refused
  // sign-in must still send an array.
  QVERIFY(answer.object.value("data").isArray());
  // Rows with id -1 expect a refusal, which carries neither a user row nor the approval flags, so
  // the remaining comparisons do not apply.
  if (id < 0) {
    QVERIFY(answer.rows().isEmpty());
    QVERIFY(!answer.object.contains("otp_approved"));
    return;
  }
  QCOMPARE(answer.object.value("otp_approved").toString(), otpApproved);
  QCOMPARE(answer.object.value("info_updated").toString(), infoUpdated);
  QCOMPARE(answer.rows().size(), 1);
  const QJsonObject row = answer.rows().first().toObject();
  QCOMPARE(integral(row.value("users_id")), id);
  QCOMPARE(row.value("users_position").toString(), position);
  QCOMPARE(integral(row.value("users_rule")), rule);
  // Holds for every row that gets here, since an account still waiting for activation is refused
  // without a user row.
  QCOMPARE(integral(row.value("users_approved")), 1);
}

// Follows one account from sign-up through the e-mail code and the personal information to the
// wait for activation. Each step builds on the state left by the one before, so the order matters.
void TestDemoBackend::aNewAccountsWayIn() {
  using namespace demo::accounts;
  const auto signIn = [this](const QString& email) {
    return post("auth/new_sign_in.php",
                FormFields{{"dbName", "users"}, {"email", email}, {"password", "Secret1"}});
  };
  // An address already in use is refused even when typed in capitals, so uniqueness ignores case
  // just as signing in does.
  const FormFields existing{
      {"dbName", "users"}, {"email", kRepresentative.toUpper()}, {"password", "Secret1"}};
  QCOMPARE(post("auth/signup.php", existing).state(), "fail");
  const FormFields signUp{
      {"dbName", "users"}, {"email", "New@zorv.demo"}, {"password", "Secret1"}, {"creation", ago(0)}};
  QCOMPARE(post("auth/signup.php", signUp).state(), "success");
  // The list holds exactly one address: the new sign-up was mailed a code and the refused one was
  // not. The address is kept as typed, capital included.
  QCOMPARE(m_backend->state<demo::SentMail>().codes, QStringList{"New@zorv.demo"});
  QCOMPARE(signIn("new@zorv.demo").object.value("otp_approved").toString(), "No");

  QCOMPARE(
      post("auth/resend_code.php", FormFields{{"dbName", "users"}, {"email", "nobody@zorv.demo"}}).state(),
      "fail");
  // A wrong code is refused but does not spoil the account: the right code sent next still
  // succeeds.
  const FormFields wrongCode{{"dbName", "users"}, {"email", "new@zorv.demo"}, {"otp", "13579"}};
  QCOMPARE(post("auth/submit_otp.php", wrongCode).state(), "fail");
  const FormFields code{{"dbName", "users"}, {"email", "new@zorv.demo"}, {"otp", demo::kEmailCode}};
  QCOMPARE(post("auth/submit_otp.php", code).state(), "success");
  const Answer verified = signIn("new@zorv.demo");
  // The e-mail is now verified, but the personal information is still missing, which is what the
  // upload below supplies.
  QCOMPARE(verified.object.value("info_updated").toString(), "No");
  // The new id is read from the reply because the backend assigns it; the upload and the expected
  // image name both need it.
  const QString id = QString::number(integral(verified.rows().first().toObject().value("users_id")));

  // The upload carries a file and so needs a multipart request, which post() does not make; that
  // is why the address is built here.
  const QUrl upload = m_backend->baseUrl().resolved(QUrl("/API2/auth/update_info.php"));
  // Only the phone number varies between the two uploads, so a different outcome can come from
  // nothing else. The id is captured from above.
  const auto info = [&](const QString& phone) {
    return FormFields{{"dbName", "users"},
                      {"id", id},
                      {"username", "سالم كاظم جواد"},
                      {"birth", "1995-03-04"},
                      {"hiring", "2024-02-01"},
                      {"position", "Medical Rep."},
                      {"zone", "البصرة"},
                      {"phone", phone},
                      {"adress", "البصرة"},
                      {"creation", ago(0)}};
  };
  // A sent name is the client's: it never becomes a path.
  const platform::FilePart photo{"image", "../../me.p/hp", {}, "PNG"};
  // Borrows the number of an existing user to provoke the refusal: a phone number may belong to
  // one account only.
  const QString taken = m_backend->data().userByEmail(kRepresentative)->phone;
  const platform::HttpReply refused = await(m_gateway->postMultipart(upload, info(taken), {photo}));
  QCOMPARE(QJsonDocument::fromJson(refused.body).object().value("status").toString(), "fail");
  const platform::HttpReply accepted = await(m_gateway->postMultipart(upload, info("07709998877"), {photo}));
  QCOMPARE(QJsonDocument::fromJson(accepted.body).object().value("status").toString(), "success");
  // Looked up only after the accepted upload, to see what the backend stored and not just what it
  // replied.
  const demo::DemoUser* user = m_backend->data().userByEmail("new@zorv.demo");
  // The image name is made from the user's id alone: for id 12 it would be "user12.jpg", whatever
  // name and format were sent.
  QCOMPARE(user->image, "user" + id + ".jpg");
  // Shows that Arabic text comes through the multipart form unchanged.
  QCOMPARE(user->zone, QStringLiteral("البصرة"));
  // Now it waits for a leader.
  QCOMPARE(signIn("new@zorv.demo").state(), "not approved");
}

// Checks the type of each field, as signInBranches() compares only a few values.
void TestDemoBackend::signInSendsTheWholeUserRow() {
  const FormFields fields{
      {"dbName", "users"}, {"email", demo::accounts::kSupervisor}, {"password", demo::kPassword}};
  const QJsonObject row = post("auth/new_sign_in.php", fields).rows().first().toObject();

  // Each of these must be present as a JSON text; a missing key is not a string and fails by name.
  const QStringList texts{"users_name",    "users_position", "users_zone",    "users_email",
                          "users_company", "users_image",    "users_phone",   "users_adress",
                          "users_birth",   "users_hiring",   "users_creation"};
  for (const QString& key : texts) QVERIFY2(row.value(key).isString(), qPrintable(key + " is not a text"));
  for (const QString key : {"users_id", "users_rule", "users_approved"})
    QVERIFY2(integral(row.value(key)) >= 0, qPrintable(key + " is not a number"));
  // Eleven texts and three numbers make 14 keys, so a field added to the row fails here until it
  // is listed above.
  QCOMPARE(row.size(), texts.size() + 3);
  QVERIFY(hasArabicLetters(row.value("users_name").toString()));
  // Several zones travel as one text, joined by a comma and a space; doctorsOfAZone() sends the
  // same form back as a query.
  QCOMPARE(row.value("users_zone").toString(), QStringLiteral("البصرة, ميسان"));
  QCOMPARE(row.value("users_company").toString(), "zorv");
  QCOMPARE(row.value("users_email").toString(), demo::accounts::kSupervisor);
  QVERIFY(QDate::fromString(row.value("users_birth").toString(), "yyyy-MM-dd").isValid());
  QVERIFY(QDate::fromString(row.value("users_hiring").toString(), "yyyy-MM-dd").isValid());
}

void TestDemoBackend::profile_data() {
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("status");
  // Empty where no profile is expected; profile() chooses its checks by this.
  QTest::addColumn<QString>("email");

  QTest::newRow("representative") << "1"
                                  << "success" << demo::accounts::kRepresentative;
  QTest::newRow("manager") << "8"
                           << "success" << demo::accounts::kManager;
  QTest::newRow("not activated has a profile too") << "11"
                                                   << "success" << demo::accounts::kNotActivated;
  QTest::newRow("no such user") << "999"
                                << "fail"
                                << "";
  // Text that is no number, and the empty text below, get the same "fail" as an id nobody has.
  QTest::newRow("not a number") << "abc"
                                << "fail"
                                << "";
  QTest::newRow("empty") << ""
                         << "fail"
                         << "";
}

void TestDemoBackend::profile() {
  QFETCH(QString, id);
  QFETCH(QString, status);
  QFETCH(QString, email);

  const FormFields fields{{"dbName", "users"}, {"id", id}};
  const Answer answer = post("users/profile.php", fields);
  QCOMPARE(answer.state(), status);
  if (email.isEmpty()) {
    QVERIFY(answer.rows().isEmpty());
    return;
  }
  QCOMPARE(answer.rows().size(), 1);
  const QJsonObject row = answer.rows().first().toObject();
  // The id goes out as text and must come back as a number: "8" is compared as 8.
  QCOMPARE(integral(row.value("users_id")), id.toLongLong());
  QCOMPARE(row.value("users_email").toString(), email);
}

void TestDemoBackend::doctorsOfAZone_data() {
  QTest::addColumn<QString>("zone");
  QTest::addColumn<QStringList>("zones");
  QTest::addColumn<int>("count");

  const QString basra = QStringLiteral("البصرة");
  const QString rusafa = QStringLiteral("بغداد /الرصافة");
  const QString maysan = QStringLiteral("ميسان");
  QTest::newRow("Basra") << basra << QStringList{basra} << 40;
  QTest::newRow("Baghdad Al-Rusafa") << rusafa << QStringList{rusafa} << 40;
  // Both zones are answered together: 40 doctors in Basra and 12 in Maysan give 52.
  QTest::newRow("two zones joined by a comma") << basra + ", " + maysan << QStringList{basra, maysan} << 52;
  // Nothing found is still "success", with an empty list. No zone is expected because there is no
  // row to check.
  QTest::newRow("a zone without doctors") << QStringLiteral("النجف") << QStringList() << 0;
}

void TestDemoBackend::doctorsOfAZone() {
  QFETCH(QString, zone);
  QFETCH(QStringList, zones);
  QFETCH(int, count);

  // The one endpoint that puts "dbName" second.
  const FormFields fields{{"myzone", zone}, {"dbName", "zorv"}};
  const Answer answer = post("report/drname.php", fields);
  QCOMPARE(answer.state(), "success");
  QCOMPARE(answer.rows().size(), count);

  const QSet<QString> classes{"A", "A+", "B", "B+", "C", "C+", "Z"};
  // Ids must be unique over the whole reply, even when it covers two zones.
  QSet<qint64> ids;
  // Holds zone and name joined, since a name must be unique only within its zone; the same name
  // may appear once in each of two zones.
  QSet<QString> namesInZone;
  bool someArabic = false, someLatin = false;
  for (const QJsonValue& value : answer.rows()) {
    const QJsonObject row = value.toObject();
    const qint64 id = integral(row.value("survey_id"));
    QVERIFY2(id > 0, "survey_id is not a positive number");
    QVERIFY(!ids.contains(id));
    ids << id;
    QVERIFY(zones.contains(row.value("survey_zone").toString()));
    QVERIFY(classes.contains(row.value("survey_class").toString()));
    QVERIFY(QDateTime::fromString(row.value("survey_creation").toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // The text about days off begins with Friday for every doctor and may go on with more.
    QVERIFY(row.value("survey_off").toString().startsWith(QStringLiteral("الجمعة")));
    const QString name = row.value("survey_name").toString();
    QVERIFY2(!namesInZone.contains(row.value("survey_zone").toString() + name),
             "a doctor name repeats in a zone");
    namesInZone << row.value("survey_zone").toString() + name;
    (hasArabicLetters(name) ? someArabic : someLatin) = true;
  }
  // Both scripts must occur somewhere in the list, not in each name. An empty list sets neither
  // flag, so it is left out.
  if (count > 0) QVERIFY(someArabic && someLatin);
}

void TestDemoBackend::lists_data() {
  QTest::addColumn<QString>("endpoint");
  QTest::addColumn<FormFields>("fields");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("idKey");  // a numeric key of every row; empty when rows have none
  QTest::addColumn<QString>("zone");   // every row's "pharmacy_zone"; empty: not checked

  const QString basra = QStringLiteral("البصرة");
  // Product rows have no numeric id to name here, so the key is left empty and lists() checks the
  // product's name instead.
  QTest::newRow("products") << "report/report_item.php" << FormFields{{"dbName", "zorv"}} << 15 << ""
                            << "";
  QTest::newRow("drug stores") << "drug_store/get_drugstore_name.php" << FormFields{{"dbName", "drug_store"}}
                               << 10 << "drugstore_id"
                               << "";
  QTest::newRow("pharmacies of Basra")
      << "drug_store/pharmacy_data.php" << FormFields{{"dbName", "drug_store"}, {"zone", basra}} << 8
      << "pharmacy_id" << basra;
  // The count of 11 includes the account that is not activated: ids 1 to 10 can sign in, and 11
  // has a profile but cannot.
  QTest::newRow("users of the firm") << "users/users.php"
                                     << FormFields{{"dbName", "users"}, {"co", "zorv"}, {"id", "3"}} << 11
                                     << "users_id"
                                     << "";
  // A firm without users is answered with success and no rows, so the empty key is never put to
  // use.
  QTest::newRow("users of another firm")
      << "users/users.php" << FormFields{{"dbName", "users"}, {"co", "other"}, {"id", "3"}} << 0 << ""
      << "";
}

void TestDemoBackend::lists() {
  QFETCH(QString, endpoint);
  QFETCH(FormFields, fields);
  QFETCH(int, count);
  QFETCH(QString, idKey);
  QFETCH(QString, zone);

  const Answer answer = post(endpoint, fields);
  QCOMPARE(answer.state(), "success");
  QCOMPARE(answer.rows().size(), count);
  for (const QJsonValue& value : answer.rows()) {
    const QJsonObject row = value.toObject();
    // An id of 0 fails here as well as a missing or textual one, which integral() turns into -1.
    if (!idKey.isEmpty()) QVERIFY2(integral(row.value(idKey)) > 0, qPrintable(idKey));
    if (!zone.isEmpty()) QCOMPARE(row.value("pharmacy_zone").toString(), zone);
    // Stands in for the id check on products, the only list here that has rows but no id key.
    if (idKey.isEmpty()) QVERIFY(!row.value("report_item_name").toString().isEmpty());
  }
}

// Expected ids for each mix of topics and starting time; the order of ids is part of the
// expectation.
void TestDemoBackend::fetchFiltersByTopicAndTime_data() {
  QTest::addColumn<QString>("topics");
  // Counted back from m_now through ago(), the same moment the fixtures are dated from, so the
  // edges can be tested to the second.
  QTest::addColumn<qint64>("sinceSecondsAgo");
  QTest::addColumn<QList<qint64>>("ids");  // newest first

  const qint64 day = 24 * 3600;
  // The representative's fixtures: 1 (20 days ago), 2, 3, 4, 6, 8 and 10 (90 minutes ago); 5, 7 and
  // 9 belong to other topics.
  QTest::newRow("the last week") << kRepTopics << 7 * day << QList<qint64>{10, 8, 6, 4, 3, 2};
  // Reaches back beyond 20 days and so adds fixture 1 at the end, as the oldest.
  QTest::newRow("the last month") << kRepTopics << 30 * day << QList<qint64>{10, 8, 6, 4, 3, 2, 1};
  QTest::newRow("the last day") << kRepTopics << day << QList<qint64>{10, 8};
  // 90 minutes is 5400 seconds, the exact age of fixture 10, so the starting time itself is
  // included.
  QTest::newRow("exactly at a timestamp counts") << kRepTopics << 90 * 60ll << QList<qint64>{10};
  // 5399 seconds ago is one second later than fixture 10, which then falls out.
  QTest::newRow("a second after the newest") << kRepTopics << 90 * 60ll - 1 << QList<qint64>{};
  // The blank must be dropped when the list is split; kept, the second topic would be " zorv" and
  // match nothing.
  QTest::newRow("spaces after the commas") << "user1, zorv" << 7 * day << QList<qint64>{10, 6};
  QTest::newRow("another user's topic") << "user2" << 7 * day << QList<qint64>{5};
  QTest::newRow("company-wide topic") << "zorv2" << 7 * day << QList<qint64>{9};
  QTest::newRow("a topic nobody uses") << "zorvNajaf" << 30 * day << QList<qint64>{};
}

void TestDemoBackend::fetchFiltersByTopicAndTime() {
  QFETCH(QString, topics);
  QFETCH(qint64, sinceSecondsAgo);
  QFETCH(QList<qint64>, ids);

  const FormFields fields{{"dbName", "zorv"}, {"topic", topics}, {"time", ago(sinceSecondsAgo)}};
  const Answer answer = post("notification/fetch_notifications.php", fields);
  QCOMPARE(answer.state(), "success");
  // Compares lists and not sets, so newest first is checked too.
  QCOMPARE(idsOf(answer.rows(), "notification_id"), ids);
  for (const QJsonValue& value : answer.rows()) {
    const QJsonObject row = value.toObject();
    // The id plus seven texts: timestamp, title, body, topic, content, type and page.
    QCOMPARE(row.size(), 8);
    for (const QString& key : row.keys())
      if (key != "notification_id") QVERIFY2(row.value(key).isString(), qPrintable(key));
  }
}

void TestDemoBackend::sentNotificationComesBackFirst() {
  // Characters a careless form encoding would garble.
  const QString body = QStringLiteral("صنف A+ & B = جيد");
  // In a form, a bare "+" would be read as a space, "&" would end the field and "=" would separate
  // a key from a value, so each must be escaped for the body to return whole.
  const FormFields sent{{"dbName", "zorv"}, {"timestamp", ago(0)}, {"title", "Visit plan"},
                        {"body", body},     {"topic", "user1"},    {"content", "Plan for Sunday"},
                        {"type", "plan"},   {"page", "/plan"}};
  QCOMPARE(post("notification/send_notfication.php", sent).state(), "success");

  // Two hours back takes in fixture 10, which is 90 minutes old, and nothing older, so the new
  // notification can be seen to come before an existing one.
  const FormFields fetch{{"dbName", "zorv"}, {"topic", kRepTopics}, {"time", ago(2 * 3600)}};
  const QJsonArray rows = post("notification/fetch_notifications.php", fetch).rows();
  // Numbered after the ten fixtures and the three help requests raised before the start.
  QCOMPARE(idsOf(rows, "notification_id"), (QList<qint64>{14, 10}));
  const QJsonObject row = rows.first().toObject();
  QCOMPARE(row.value("notification_timestamp").toString(), ago(0));
  QCOMPARE(row.value("notification_title").toString(), "Visit plan");
  QCOMPARE(row.value("notification_body").toString(), body);
  QCOMPARE(row.value("notification_topic").toString(), "user1");
  QCOMPARE(row.value("notification_content").toString(), "Plan for Sunday");
  QCOMPARE(row.value("notification_type").toString(), "plan");
  QCOMPARE(row.value("notification_page").toString(), "/plan");

  // Not for another user's topics.
  const FormFields other{{"dbName", "zorv"}, {"topic", "user2,zorvBaghdadAlRusafa"}, {"time", ago(3600)}};
  // The notification just sent lies within this hour, so an empty list shows that its topic kept
  // it out, not its time.
  QCOMPARE(post("notification/fetch_notifications.php", other).rows().size(), 0);
}

void TestDemoBackend::sessionStartsAndMessagesAreKept() {
  const FormFields enter{{"dbName", "users"}, {"date", ago(0)}, {"version", "1.3.6"}, {"id", "1"}};
  const Answer entered = post("auth/enter.php", enter);
  QCOMPARE(entered.state(), "success");
  // This endpoint sends no "data" at all, which rows() could not tell from an empty array.
  QVERIFY(!entered.object.contains("data"));
  // Exactly one, because the backend is new for this test and no other session has started on it.
  QCOMPARE(m_backend->state<demo::SessionStarts>().list.size(), 1);
  QCOMPARE(m_backend->state<demo::SessionStarts>().list.first().version, "1.3.6");
  // The user's id is kept as the text that was sent, so it is compared with "1" and not with a
  // number.
  QCOMPARE(m_backend->state<demo::SessionStarts>().list.first().userId, "1");

  const FormFields contact{{"dbName", "zorv"}, {"toEmail", "support@zorv.demo"}, {"message", "مرحبا"},
                           {"userID", "1"},    {"userName", "سارة علي"},         {"type", "Suggestion"}};
  QCOMPARE(post("contact/contactus.php", contact).state(), "success");
  QCOMPARE(m_backend->state<demo::ContactMessages>().list.size(), 1);
  QCOMPARE(m_backend->state<demo::ContactMessages>().list.first().message, QStringLiteral("مرحبا"));
  QCOMPARE(m_backend->state<demo::ContactMessages>().list.first().type, "Suggestion");
}

void TestDemoBackend::protocolEdges() {
  // The reachability probe: HEAD on the base address.
  platform::HttpGateway gateway(m_backend->baseUrl(), platform::GatewayOptions{.probeTimeoutMs = 2000});
  QVERIFY(await(gateway.probe()));

  const Answer unknown = post("report/unknown.php", FormFields{{"dbName", "zorv"}});
  // An unknown endpoint fails on both levels: HTTP 404, and a JSON body that still says "fail".
  QCOMPARE(unknown.status, 404);
  QCOMPARE(unknown.state(), "fail");

  // The right credentials asked of the wrong database.
  const FormFields wrongDatabase{
      {"dbName", "zorv"}, {"email", demo::accounts::kRepresentative}, {"password", demo::kPassword}};
  const Answer misdirected = post("auth/new_sign_in.php", wrongDatabase);
  QCOMPARE(misdirected.status, 200);
  // "fail" means the request was not accepted as asked, while wrong credentials give "failure";
  // the HTTP status is 200 in both cases.
  QCOMPARE(misdirected.state(), "fail");

  const FormFields badTime{{"dbName", "zorv"}, {"topic", kRepTopics}, {"time", "yesterday"}};
  // A time that cannot be read is refused, not taken as "from the beginning".
  QCOMPARE(post("notification/fetch_notifications.php", badTime).state(), "fail");
}

void TestDemoBackend::fixturesAreTheSameOnEveryStart() {
  // Two independent builds must be equal part by part, so nothing in them may depend on chance or
  // on the moment of building.
  const demo::DemoData first = demo::DemoData::build();
  const demo::DemoData second = demo::DemoData::build();
  QVERIFY(first.users == second.users);
  QVERIFY(first.doctors == second.doctors);
  QVERIFY(first.pharmacies == second.pharmacies);
  QVERIFY(first.drugStores == second.drugStores);
  // Notifications are dated from the moment passed in, so equality needs the same m_now on both
  // sides.
  QVERIFY(demo::fixtures::notifications(first.users, m_now) ==
          demo::fixtures::notifications(second.users, m_now));
  // Reports are derived from users, doctors, products and the moment; changing any of these can
  // change them.
  const QList<demo::DemoReport> reports =
      demo::fixtures::reports(first.users, first.doctors, first.products, m_now);
  QVERIFY(reports == demo::fixtures::reports(second.users, second.doctors, second.products, m_now));
  // Doctors do not move with the day the program starts; reports follow it.
  QVERIFY(reports != demo::fixtures::reports(first.users, first.doctors, first.products, m_now.addDays(3)));
  // The running backend serves these fixtures.
  QVERIFY(m_backend->state<demo::Reports>().list == reports);

  // A month of daily reports, up to yesterday, from both representatives and the team leader, none
  // in the field on a Friday; a few are entered a day or two after their field day.
  QVERIFY(reports.size() > 100);
  QSet<qint64> reporters;
  int late = 0;
  for (const demo::DemoReport& report : reports) {
    // The timestamp says when a report was entered and the field date says which day it is about;
    // the checks below relate the two.
    const QDateTime at = QDateTime::fromString(report.timestamp, demo::kDateTimeFormat);
    const QDate fieldDay = QDate::fromString(report.fieldDate, demo::kDateFormat);
    QVERIFY(at.isValid() && fieldDay.isValid());
    // With today as 31 March, entries end on 30 March at the latest and field days begin on 1
    // March at the earliest.
    QVERIFY(at.date() < m_now.date() && fieldDay >= m_now.date().addDays(-30));
    QVERIFY(fieldDay.dayOfWeek() != Qt::Friday);
    // A report for the 5th may be entered on the 5th, 6th or 7th, never before its field day.
    QVERIFY(at.date() >= fieldDay && at.date() <= fieldDay.addDays(2));
    if (at.date() > fieldDay) ++late;
    // The two lists run side by side, one response to each product.
    QCOMPARE(report.products.size(), report.responses.size());
    reporters << report.userId;
  }
  // Comparing sets demands that each of the three has reports and that nobody else does.
  QCOMPARE(reporters, (QSet<qint64>{1, 2, 3}));
  // The range check above would also pass if every report were entered on its own field day; this
  // makes sure some are late.
  QVERIFY(late > 0);
}

void TestDemoBackend::networkTimeFollowsTheSystemClock() {
  // Measures against the system clock of the machine the backend also runs on, so the offset
  // should be close to zero.
  platform::NtpClient client(platform::Clock::system());
  const qint64 offset = await(client.queryOffset(QStringLiteral("127.0.0.1"), m_backend->timePort(), 3000));
  // The absolute value lets the offset lie on either side; the margin allows for the exchange
  // itself.
  QVERIFY2(qAbs(offset) < 1000, qPrintable(QString::number(offset)));
}

void TestDemoBackend::notificationsArriveAfterSignIn_data() {
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("topic");  // empty: nothing arrives
  using namespace demo::accounts;
  QTest::newRow("representative") << kRepresentative << demo::kPassword << "user1";
  QTest::newRow("manager") << kManager << demo::kPassword << "user8";
  QTest::newRow("wrong password") << kRepresentative << "Demo@2025"
                                  << "";
  // Signing in with this account succeeds, as signInBranches() shows, yet it brings no
  // notifications until the e-mail is verified.
  QTest::newRow("e-mail not yet verified") << kNotVerified << demo::kPassword << "";
}

void TestDemoBackend::notificationsArriveAfterSignIn() {
  QFETCH(QString, email);
  QFETCH(QString, password);
  QFETCH(QString, topic);
  // Whole seconds, as the client's entry time has them; taken before signing in, as the client does.
  QDateTime entered = QDateTime::currentDateTime();
  // Timestamps come back in whole seconds: a notification raised at 10:15:30.700 reads as 10:15:30
  // and would seem older than an entry time of 10:15:30.480. Cutting the entry time keeps it in
  // the result.
  entered = entered.addMSecs(-entered.time().msec());
  // Asks for the topics of user 1 and user 8 together, so one form serves every row, and the topic
  // check below shows that only the right user was notified.
  const FormFields fetch{{"dbName", "zorv"},
                         {"topic", kRepTopics + ",user8"},
                         {"time", entered.toString(demo::kDateTimeFormat)}};
  // Every fixture is older than a session that starts now.
  QCOMPARE(post("notification/fetch_notifications.php", fetch).rows().size(), 0);
  // Ids run on from the number already held, so this count also predicts the new ones: with 13
  // held, the three arrivals are 14, 15 and 16.
  const qsizetype before = m_backend->state<demo::Notifications>().list.size();
  post("auth/new_sign_in.php", FormFields{{"dbName", "users"}, {"email", email}, {"password", password}});
  if (topic.isEmpty()) {
    QCOMPARE(post("notification/fetch_notifications.php", fetch).rows().size(), 0);
    QCOMPARE(m_backend->state<demo::Notifications>().list.size(), before);
    return;
  }
  // The notifications may come after the sign-in reply, so the count is polled until all three are
  // there; fetching at once could find fewer.
  QTRY_COMPARE(m_backend->state<demo::Notifications>().list.size(), before + 3);
  const QJsonArray rows = post("notification/fetch_notifications.php", fetch).rows();
  QCOMPARE(rows.size(), 3);
  for (const QJsonValue& row : rows) {
    QCOMPARE(row.toObject().value("notification_topic").toString(), topic);
    const QDateTime at = QDateTime::fromString(row.toObject().value("notification_timestamp").toString(),
                                               demo::kDateTimeFormat);
    // With the next check this shows that they are stamped with the real time of arrival and not
    // with m_now.
    QVERIFY(at >= entered);
    QVERIFY(at <= QDateTime::currentDateTime());
  }
  // Numbered after what was there, newest (the last raised) first.
  QCOMPARE(idsOf(rows, "notification_id"), (QList<qint64>{before + 3, before + 2, before + 1}));
}

// Exit code 0 stands for help that was asked for, 1 for an unknown option, and 2 for a stray
// argument or a value that does not fit.
void TestDemoBackend::helpServesNothing_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("said");
  QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:";
  QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage:";
  QTest::newRow("an unknown option") << QStringList{"--port=1"} << 1 << "Unknown option";
  QTest::newRow("an argument") << QStringList{"serve"} << 2 << "unexpected argument serve";
  QTest::newRow("a list size that is no count")
      << QStringList{"--list-records", "many"} << 2 << "--list-records takes a count";
}

// Runs the built program as a separate process, because arguments and exit codes cannot be seen
// through the in-process backend.
void TestDemoBackend::helpServesNothing() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, said);
  QProcess program;
  program.start(testing_support::programPath(QStringLiteral("velmora-demo-backend")), arguments);
  // It answers and ends by itself, without taking the ports: a serving one would run on.
  const bool ended = program.waitForFinished(20000);
  // Done before the check, since a failing QVERIFY returns at once and would leave a serving
  // program running with its ports taken.
  if (!ended) program.kill();
  QVERIFY(ended);
  // Checked before the exit code, which means nothing if the program crashed.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  // Joins both channels so the test does not depend on which of them a message is written to.
  const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
  QVERIFY2(output.contains(said), qPrintable(output));
  QVERIFY(!output.contains("Velmora demo backend on"));
  // The help must name the port number the macro carries; error messages need not.
  if (exitCode == 0) QVERIFY(output.contains(QString::number(VELMORA_DEMO_PORT_FOR_TESTS)));
}

void TestDemoBackend::largeListsServeTheirCounts_data() {
  QTest::addColumn<QString>("endpoint");
  QTest::addColumn<FormFields>("fields");
  QTest::addColumn<int>("usual");  // the rows without the large lists
  QTest::addColumn<QString>("idKey");

  QTest::newRow("Family") << "users/users.php" << FormFields{{"dbName", "users"}, {"co", "zorv"}, {"id", "8"}}
                          << 11 << "users_id";
  QTest::newRow("users management") << "dashbord/dashbord.php"
                                    << FormFields{{"dbName", "users"}, {"co", "zorv"}} << 11 << "users_id";
  QTest::newRow("feedback board") << "feedback/feedback_view.php"
                                  << FormFields{{"dbName", "zorv"}, {"userID", "8"}} << 7 << "feedback_id";
  QTest::newRow("help requests to the manager")
      << "needs/new_needs.php" << FormFields{{"dbName", "zorv"}, {"userID", "user8"}} << 0
      << "notification_id";
  QTest::newRow("invoices, every page")
      << "drug_store/invoices_data_manager.php" << FormFields{{"dbName", "drug_store"}} << 5 << "invoice_id";
  // The query matches none of the usual invoices, so every row found comes from the large lists.
  QTest::newRow("the invoice check") << "drug_store/new_check_invoice.php"
                                     << FormFields{{"dbName", "drug_store"},
                                                   {"searchBy", "Invoice No."},
                                                   {"query", "مذخر الخليج-5000"}}
                                     << 0 << "invoice_id";
  QTest::newRow("product catalogue") << "items/items.php" << FormFields{{"dbName", "zorv"}} << 4 << "pro_id";
  QTest::newRow("gallery's antibiotics")
      << "gallery/galleryitemview.php" << FormFields{{"dbName", "zorv"}, {"category", "Antibiotics"}} << 2
      << "gallery_id";
}

// Each list that --list-records grows has that many more rows, every one with an id of its own.
void TestDemoBackend::largeListsServeTheirCounts() {
  QFETCH(QString, endpoint);
  QFETCH(FormFields, fields);
  QFETCH(int, usual);
  QFETCH(QString, idKey);
  // More than one page of 200, so the invoice list must be gathered over several requests.
  const int records = 1200;
  // Must come before the first request: the counts below include these records.
  m_backend->addLargeLists(records);

  // Only this endpoint is asked in pages; the others return the whole list in one reply.
  const bool paged = endpoint.endsWith(QLatin1String("invoices_data_manager.php"));
  QJsonArray rows;
  // Has no end condition of its own: a list without pages leaves after one round, a paged one at
  // the first empty page. With full pages, 1205 invoices take six pages of 200, one of 5 and an
  // empty one, eight requests in all.
  for (int offset = 0;; offset += 200) {
    // A new copy each round; adding to the same form would pile up several offsets and limits.
    FormFields asked = fields;
    if (paged)
      asked << qMakePair(QStringLiteral("offset"), QString::number(offset))
            << qMakePair(QStringLiteral("limit"), QStringLiteral("200"));
    const Answer answer = post(endpoint, asked);
    const QJsonArray page = answer.rows();
    // The empty page that ends the paging is exempt, as its state is not part of what is tested.
    if (!paged || !page.isEmpty()) QCOMPARE(answer.state(), "success");
    // Added one by one because appending the array itself would nest it as a single element.
    for (const QJsonValue& row : page) rows.append(row);
    if (!paged || page.isEmpty()) break;
  }
  // For users, for example, 11 usual rows and 1200 added ones make 1211; a page read twice or
  // skipped would change the sum.
  QCOMPARE(rows.size(), usual + records);
  const QList<qint64> ids = idsOf(rows, idKey);
  // Rules out rows whose id is missing or not a number before the ids are counted.
  QVERIFY(!ids.contains(-1));
  // A set drops duplicates, so a smaller size means that two rows share an id.
  QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), ids.size());
}

// The notification list is what arrived after the sign-in: with the large lists, each sign-in
// brings that many more after the usual three.
void TestDemoBackend::largeListsOfNotificationsArriveWithEachSignIn() {
  const int records = 1200;
  m_backend->addLargeLists(records);
  // Taken once, before the first sign-in, and used for both sessions, so the second fetch also
  // returns what the first sign-in brought.
  QDateTime entered = QDateTime::currentDateTime();
  entered = entered.addMSecs(-entered.time().msec());
  const FormFields fetch{
      {"dbName", "zorv"}, {"topic", "zorv,user8"}, {"time", entered.toString(demo::kDateTimeFormat)}};
  const FormFields signIn{
      {"dbName", "users"}, {"email", demo::accounts::kManager}, {"password", demo::kPassword}};
  for (int session = 1; session <= 2; ++session) {
    post("auth/new_sign_in.php", signIn);
    // The fetch is inside the polled expression and is sent again on every try. It must reach 1203
    // rows after the first sign-in and 2406 after the second.
    QTRY_COMPARE(post("notification/fetch_notifications.php", fetch).rows().size(), session * (3 + records));
  }
  const QJsonArray rows = post("notification/fetch_notifications.php", fetch).rows();
  // One Arabic title among all the rows is enough.
  QVERIFY(std::any_of(rows.begin(), rows.end(), [](const QJsonValue& row) {
    return hasArabicLetters(row.toObject().value("notification_title").toString());
  }));
}

// Provides main() with an event loop for the network but no display. The moc output is included
// below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDemoBackend)
#include "tst_demo_backend.moc"
