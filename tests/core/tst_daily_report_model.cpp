/*
 * Checks how daily report rows from the backend become DailyReportModel objects and how these are
 * written back as JSON. A full row and the matching full model serve as the base, and most cases
 * change one or two members of that pair. The whole run takes place in a fixed local zone, because
 * the date-times are local wall times and would otherwise depend on the machine. The last test
 * sends rows through the list fetch helpers and a fake backend, to show that one bad row fails the
 * whole list.
 */
#include "app_fixture.h"
#include "fake_backend.h"
#include "test_await.h"

#include "control/crud/crud.h"
#include "model/class/daily_report_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <ctime>
#include <memory>
#include <stdexcept>

using namespace testing_support;

// Readable records in failure messages; the dates in full, since toJson keeps only part of them.
char* toString(const DailyReportModel& model) {
  QJsonObject json = toJsonObject(model.toJson());
  const auto full = [](const std::optional<QDateTime>& value) {
    return value ? QJsonValue(value->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
  };
  json.insert("report_timestamp", full(model.report_timestamp));
  json.insert("report_fieldate", full(model.report_fieldate));
  // QTest frees the returned text with delete[], which fits the memory qstrdup allocates.
  return qstrdup(QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
}

namespace {

// The process's local zone while the object lives. Qt reads TZ at each conversion of a local time.
class ZoneScope {
 public:
  // The old value is saved by the initializers, before the body overwrites it. Scopes may be
  // nested, as each one restores what it found.
  explicit ZoneScope(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
    qputenv("TZ", zone);
    // Makes the C library take up the changed variable as well.
    tzset();
  }
  ~ZoneScope() {
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // not there is removed again.
    if (m_had)
      qputenv("TZ", m_old);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  bool m_had;
  QByteArray m_old;
};

// The order matters: writesKeysInOrder expects null members in exactly this sequence. The list
// also drives the null and refusal rows, so a new member has to be added here to be covered.
const QStringList kKeys{"report_id",        "dr_id",          "report_timestamp",  "report_fieldate",
                        "report_drname",    "report_class",   "report_speciality", "report_pharmacy",
                        "report_region",    "report_zone",    "report_sequence",   "report_items",
                        "report_responses", "report_visited", "report_needs",      "report_issue_description",
                        "report_note",      "users_id",       "report_usersname"};
const QStringList kIntegerKeys{"report_id", "dr_id", "users_id"};
const QStringList kDateTimeKeys{"report_timestamp", "report_fieldate"};

QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// The row and fullModel below describe the same record, so a change to one needs the same change
// to the other.
QJsonObject fullRow() {
  return {
      {"report_id", 12},
      {"dr_id", 340},
      {"report_timestamp", "2024-03-05 14:22:01"},
      {"report_fieldate", "2024-03-05"},
      {"report_drname", QString::fromUtf8("د. سارة علي")},
      {"report_class", "A"},
      {"report_speciality", "Cardiology"},
      {"report_pharmacy", "Al-Noor"},
      {"report_region", "Ashar"},
      {"report_zone", "Basra"},
      {"report_sequence", "3 times"},
      {"report_items", "Cardiotab, Lipoless"},
      {"report_responses", "Positive, Neutral"},
      {"report_visited", "Ali Hasan, Zainab Kareem"},
      {"report_needs", "Team Leader, Mustafa Jabbar"},
      {"report_issue_description", "Asked for samples"},
      {"report_note", "Call again next week"},
      {"users_id", 7},
      {"report_usersname", "Omar Faisal"},
  };
}

DailyReportModel fullModel() {
  DailyReportModel m;
  m.report_id = 12;
  m.dr_id = 340;
  m.report_timestamp = local(2024, 3, 5, 14, 22, 1);
  // A row with a bare date is expected as midnight local time.
  m.report_fieldate = local(2024, 3, 5);
  m.report_drname = QString::fromUtf8("د. سارة علي");
  m.report_class = "A";
  m.report_speciality = "Cardiology";
  m.report_pharmacy = "Al-Noor";
  m.report_region = "Ashar";
  m.report_zone = "Basra";
  m.report_sequence = "3 times";
  m.report_items = "Cardiotab, Lipoless";
  m.report_responses = "Positive, Neutral";
  m.report_visited = "Ali Hasan, Zainab Kareem";
  m.report_needs = "Team Leader, Mustafa Jabbar";
  m.report_issue_description = "Asked for samples";
  m.report_note = "Call again next week";
  m.users_id = 7;
  m.report_usersname = "Omar Faisal";
  return m;
}

// Works on its own copy of the row and replaces the value if the key exists, so calls can be
// nested to change several members.
QJsonObject with(QJsonObject row, const QString& key, const QJsonValue& value) {
  row.insert(key, value);
  return row;
}

// Each field as "key: value", the value as JSON text, so a text "12" and a number 12 differ.
QStringList describe(const OrderedFields& fields) {
  QStringList lines;
  for (const auto& [key, value] : fields) {
    // A JSON document holds an array or an object at the top, not a bare value. The value is
    // therefore wrapped in a list and the brackets are cut off again: [12] becomes 12.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    lines << key + ": " + QString::fromUtf8(array.mid(1, array.size() - 2));
  }
  return lines;
}

}  // namespace

class TestDailyReportModel : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void readsRows_data();
  void readsRows();
  void refusesRows_data();
  void refusesRows();
  void wallTimeInDaylightSavingGap();
  void writesKeysInOrder();
  void writesDateTimes_data();
  void writesDateTimes();
  void listFetchFailsAsAWhole_data();
  void listFetchFailsAsAWhole();

 private:
  std::unique_ptr<ZoneScope> m_zone;
};

void TestDailyReportModel::initTestCase() {
  // A zone off UTC, so that reading or writing UTC where local time is meant shows.
  m_zone = std::make_unique<ZoneScope>("<+03>-3");
}

void TestDailyReportModel::cleanupTestCase() { m_zone.reset(); }

void TestDailyReportModel::readsRows_data() {
  QTest::addColumn<QJsonObject>("row");
  QTest::addColumn<DailyReportModel>("expected");

  QTest::newRow("every member") << fullRow() << fullModel();

  QJsonObject withoutIssue = fullRow();
  withoutIssue.remove("report_issue_description");
  DailyReportModel noIssue = fullModel();
  // A missing key gives an absent member, just as a null does, and does not make the row invalid.
  noIssue.report_issue_description.reset();
  QTest::newRow("issue description missing") << withoutIssue << noIssue;

  QJsonObject nulls;
  for (const QString& key : kKeys) nulls.insert(key, QJsonValue::Null);
  QTest::newRow("every member null") << nulls << DailyReportModel{};
  QTest::newRow("empty row") << QJsonObject{} << DailyReportModel{};

  // Each form of date-time on each date-time member.
  DailyReportModel swapped = fullModel();
  // Both members accept both forms, whatever the backend normally sends for them: the timestamp
  // becomes midnight and the field date keeps its 08:00.
  swapped.report_timestamp = local(2024, 3, 5);
  swapped.report_fieldate = local(2024, 3, 5, 8, 0, 0);
  QTest::newRow("timestamp as a date, field date with a time")
      << with(with(fullRow(), "report_timestamp", "2024-03-05"), "report_fieldate", "2024-03-05 08:00:00")
      << swapped;

  DailyReportModel edges = fullModel();
  edges.report_timestamp = local(2024, 2, 29, 23, 59, 59);
  edges.report_fieldate = local(2024, 12, 31);
  QTest::newRow("leap day, last second, last day")
      << with(with(fullRow(), "report_timestamp", "2024-02-29 23:59:59"), "report_fieldate", "2024-12-31")
      << edges;

  // JSON has one number type: 7.0 is the integer 7. Zero, negatives and 2^53 are still integers.
  DailyReportModel numbers = fullModel();
  numbers.report_id = 0;
  numbers.dr_id = -4;
  // This is 2^53, up to which a double holds each integer exactly. The refusal rows try a value
  // far beyond it.
  numbers.users_id = 9007199254740992LL;
  QTest::newRow("integral numbers") << with(with(with(fullRow(), "report_id", 0.0), "dr_id", -4.0),
                                            "users_id", 9007199254740992.0)
                                    << numbers;

  DailyReportModel empties = fullModel();
  // The member is set to an empty text and is not absent, so null and "" stay distinct.
  empties.report_note = QString("");
  QTest::newRow("empty text is a text") << with(fullRow(), "report_note", "") << empties;
}

void TestDailyReportModel::readsRows() {
  QFETCH(QJsonObject, row);
  QFETCH(DailyReportModel, expected);
  // A mismatch is printed through the toString overload above.
  QCOMPARE(DailyReportModel::fromJson(row), expected);
}

void TestDailyReportModel::refusesRows_data() {
  QTest::addColumn<QJsonObject>("row");
  QTest::addColumn<QString>("key");  // the member the error names

  // Every member refuses the other kind of value.
  for (const QString& key : kKeys) {
    const bool integer = kIntegerKeys.contains(key);
    // An integer member is refused the text "12" although it spells a number, and the text and
    // date members are refused the number 5.
    const QJsonValue wrong = integer ? QJsonValue("12") : QJsonValue(5);
    QTest::addRow("%s as a %s", qPrintable(key), integer ? "text" : "number")
        << with(fullRow(), key, wrong) << key;
  }
  for (const QString& key : kKeys)
    QTest::addRow("%s as a list", qPrintable(key)) << with(fullRow(), key, QJsonArray{1}) << key;
  for (const QString& key : kIntegerKeys) {
    // 3.5 would lose its fraction and 1e300 does not fit into 64 bits, so neither may be rounded
    // or cut to an integer.
    QTest::addRow("%s as a fraction", qPrintable(key)) << with(fullRow(), key, 3.5) << key;
    QTest::addRow("%s beyond 2^53", qPrintable(key)) << with(fullRow(), key, 1e300) << key;
    QTest::addRow("%s as a boolean", qPrintable(key)) << with(fullRow(), key, true) << key;
  }

  // Texts that are not "yyyy-MM-dd" with an optional " HH:mm:ss". The 'T' form is toJson's own
  // output, never the backend's.
  const QStringList badDates{
      "2024-3-5",
      "05-03-2024",
      "2024-03-05T14:22:01",
      "2024-03-05 14:22",
      "2024-03-05 14:22:01.000",
      "2024-03-05 ",
      " 2024-03-05",
      "2024/03/05",
      "2024-02-30",
      "2023-02-29",
      "2024-13-01",
      "0000-01-01",
      "2024-03-05 24:00:00",
      "2024-03-05 14:60:00",
      "+024-03-05",
      QString::fromUtf8("٢٠٢٤-٠٣-٠٥"),
      "",
  };
  // Tries each of the 17 texts on both members, 34 rows in all. Some have the right shape but no
  // such day or time, like 29 February 2023 or 24:00:00; others would pass a lenient number
  // parser, like "+024" or Arabic digits.
  for (const QString& key : kDateTimeKeys)
    for (const QString& text : badDates)
      QTest::addRow("%s \"%s\"", qPrintable(key), qPrintable(text)) << with(fullRow(), key, text) << key;
}

void TestDailyReportModel::refusesRows() {
  QFETCH(QJsonObject, row);
  QFETCH(QString, key);
  // A try block is used because the message is checked too, not just the exception type. The space
  // after the key makes sure the whole name was matched.
  try {
    DailyReportModel::fromJson(row);
    QFAIL("the row was read");
  } catch (const std::invalid_argument& error) {
    // The list fetch that meets this row logs why; the key is what a developer needs.
    QVERIFY2(QString::fromUtf8(error.what()).startsWith(key + " "), error.what());
  }
}

void TestDailyReportModel::wallTimeInDaylightSavingGap() {
  // Central Europe: on 31 March 2024 the clocks go from 02:00 to 03:00. The call is kept, at the
  // time the clock showed after the jump, rather than losing the whole list over it.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const DailyReportModel model =
      DailyReportModel::fromJson(with(fullRow(), "report_timestamp", "2024-03-31 02:30:00"));
  QVERIFY(model.report_timestamp);
  // 02:30 did not exist on that day and moves on by the missing hour to 03:30.
  QCOMPARE(*model.report_timestamp, local(2024, 3, 31, 3, 30, 0));
  // Position 2 is the timestamp, as in kKeys.
  QCOMPARE(model.toJson().value(2).second, QJsonValue("2024-03-31T03:30:00.000"));
}

void TestDailyReportModel::writesKeysInOrder() {
  // The two date members are written differently: the timestamp with a T and milliseconds, the
  // field date as a bare date. Numbers stand without quotes, so a changed JSON type shows as well.
  const QStringList full{
      "report_id: 12",
      "dr_id: 340",
      "report_timestamp: \"2024-03-05T14:22:01.000\"",
      "report_fieldate: \"2024-03-05\"",
      QString::fromUtf8("report_drname: \"د. سارة علي\""),
      "report_class: \"A\"",
      "report_speciality: \"Cardiology\"",
      "report_pharmacy: \"Al-Noor\"",
      "report_region: \"Ashar\"",
      "report_zone: \"Basra\"",
      "report_sequence: \"3 times\"",
      "report_items: \"Cardiotab, Lipoless\"",
      "report_responses: \"Positive, Neutral\"",
      "report_visited: \"Ali Hasan, Zainab Kareem\"",
      "report_needs: \"Team Leader, Mustafa Jabbar\"",
      "report_issue_description: \"Asked for samples\"",
      "report_note: \"Call again next week\"",
      "users_id: 7",
      "report_usersname: \"Omar Faisal\"",
  };
  QCOMPARE(describe(fullModel().toJson()), full);

  QStringList absent;
  // Absent members are written as null and not left out, so the written object has the same keys
  // for each record.
  for (const QString& key : kKeys) absent << key + ": null";
  QCOMPARE(describe(DailyReportModel{}.toJson()), absent);
}

// In the +03 zone of the run, 11:22:01 UTC is written as 14:22:01. The field date held as 22:00
// UTC on 4 March is already 01:00 on the 5th locally, so a conversion left out would give the
// wrong day.
void TestDailyReportModel::writesDateTimes_data() {
  QTest::addColumn<QDateTime>("timestamp");
  QTest::addColumn<QDateTime>("fieldate");
  QTest::addColumn<QString>("timestampText");
  QTest::addColumn<QString>("fieldateText");

  QTest::newRow("local times") << local(2024, 3, 5, 14, 22, 1) << local(2024, 3, 5)
                               << "2024-03-05T14:22:01.000"
                               << "2024-03-05";
  QTest::newRow("milliseconds, a field date with a time")
      << local(2024, 3, 5, 14, 22, 1, 7) << local(2024, 3, 5, 0, 30, 0) << "2024-03-05T14:22:01.007"
      << "2024-03-05";
  // A value held in UTC is still written as the local wall time, without a zone.
  QTest::newRow("held in UTC") << QDateTime(QDate(2024, 3, 5), QTime(11, 22, 1), Qt::UTC)
                               << QDateTime(QDate(2024, 3, 4), QTime(22, 0, 0), Qt::UTC)
                               << "2024-03-05T14:22:01.000"
                               << "2024-03-05";
}

void TestDailyReportModel::writesDateTimes() {
  QFETCH(QDateTime, timestamp);
  QFETCH(QDateTime, fieldate);
  QFETCH(QString, timestampText);
  QFETCH(QString, fieldateText);
  DailyReportModel model;
  model.report_timestamp = timestamp;
  model.report_fieldate = fieldate;
  const OrderedFields json = model.toJson();
  QCOMPARE(json.value(2).first, QStringLiteral("report_timestamp"));
  QCOMPARE(json.value(2).second, QJsonValue(timestampText));
  QCOMPARE(json.value(3).first, QStringLiteral("report_fieldate"));
  QCOMPARE(json.value(3).second, QJsonValue(fieldateText));
}

void TestDailyReportModel::listFetchFailsAsAWhole_data() {
  QTest::addColumn<QString>("helper");
  QTest::addColumn<int>("badRow");  // the wrongly typed row of three, or -1
  QTest::addColumn<QString>("outcome");

  for (const char* helper : {"newfetchDataWithModelAndList", "fetchDataWithModelAndList"}) {
    // The two helpers report the same problem in different ways: the one starting with "new"
    // returns a failure value, the other throws an AppException. The outcome text puts both into
    // one comparable form.
    const bool kinds = QByteArray(helper).startsWith("new");
    const QString failed = kinds ? QStringLiteral("failure:StatusRequest.offlinefailure")
                                 : "throws:Exception: There are unknown error";
    QTest::addRow("%s, every row good", helper) << helper << -1 << "rows:1,2,3";
    QTest::addRow("%s, middle row bad", helper) << helper << 1 << failed;
    QTest::addRow("%s, last row bad", helper) << helper << 2 << failed;
  }
}

void TestDailyReportModel::listFetchFailsAsAWhole() {
  QFETCH(QString, helper);
  QFETCH(int, badRow);
  QFETCH(QString, outcome);

  QJsonArray rows;
  for (int i = 0; i < 3; ++i)
    rows.append(
        with(fullRow(), "report_id", i == badRow ? QJsonValue(QString::number(i + 1)) : QJsonValue(i + 1)));
  const QJsonObject reply{{"status", "success"}, {"data", rows}};
  FakeBackend backend;
  backend.script("/API2/report/sample.php",
                 ScriptedReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
  AppFixture::Options options;
  // The address goes into the options before the fixture is built from them, so that its requests
  // reach the fake backend.
  options.config.base = backend.baseUrl();
  AppFixture app(options);

  const QUrl url = app.host().api("report/sample.php");
  CrudUpdate crud(app.host());
  // Stays empty when the fetch fails; the result text is then set by the failure or exception
  // branch instead.
  std::optional<QList<DailyReportModel>> records;
  QString result;
  try {
    if (helper == "newfetchDataWithModelAndList") {
      const RequestResult<QList<DailyReportModel>> fetched =
          await(crud.newfetchDataWithModelAndList<DailyReportModel>(url, {}, &DailyReportModel::fromJson));
      if (fetched.isFailure())
        result = "failure:" + toString(fetched.failure());
      else
        records = fetched.value();
    } else {
      records = await(crud.fetchDataWithModelAndList<DailyReportModel>(url, {}, &DailyReportModel::fromJson));
    }
  } catch (const AppException& error) {
    result = "throws:" + error.text();
  }
  if (records) {
    QStringList ids;
    for (const DailyReportModel& record : *records) ids << QString::number(record.report_id.value_or(-1));
    result = "rows:" + ids.join(',');
    DailyReportModel first = fullModel();
    first.report_id = 1;
    // Ids alone would not show a record that lost other members, so the first one is compared in
    // full.
    QCOMPARE(records->value(0), first);
  }
  QCOMPARE(result, outcome);
  // The request went out exactly once: a row that cannot be read does not lead to a second try.
  QCOMPARE(backend.count("/API2/report/sample.php"), 1);
}

QTEST_MAIN(TestDailyReportModel)
#include "tst_daily_report_model.moc"
