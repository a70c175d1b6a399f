// The demo backend's doctor database over real HTTP: the zones, regions and doctors it lists, and
// a doctor added, corrected, found and deleted as the client asks.
#include "demo_backend.h"
#include "test_await.h"

#include "platform/net/http_gateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using platform::FormFields;
using testing_support::await;

namespace {
const QString kBasra = QStringLiteral("البصرة");

// One parsed reply. A missing or mistyped member reads as an empty list or text, so a bad reply
// fails a comparison instead of stopping the test.
struct Answer {
  QJsonObject object;
  QJsonArray rows() const { return object.value(QLatin1String("data")).toArray(); }
  QString state() const { return object.value(QLatin1String("status")).toString(); }
  // Collects one column in row order. Going through QVariant turns numbers into text, so a numeric
  // survey_id can be sent back as a form field; a row without the key still adds an empty text.
  QStringList values(const char* key) const {
    QStringList list;
    for (const QJsonValue& row : rows())
      list << row.toObject().value(QLatin1String(key)).toVariant().toString();
    return list;
  }
};
}  // namespace

// Both tests walk the survey endpoints as a chain, each request using values from the answer
// before it, against a backend made anew for each test.
class TestDemoSurvey : public QObject {
  Q_OBJECT
  std::unique_ptr<platform::HttpGateway> m_gateway;
  std::unique_ptr<demo::DemoBackend> m_backend;

  Answer post(const QString& endpoint, FormFields fields) {
    // The fields are taken by value, so putting dbName in front leaves the caller's list as it
    // was.
    fields.prepend({QStringLiteral("dbName"), QStringLiteral("zorv")});
    const QUrl url = m_backend->baseUrl().resolved(QUrl(QStringLiteral("/API2/survey/") + endpoint));
    const platform::HttpReply reply = await(m_gateway->postForm(url, fields));
    return {QJsonDocument::fromJson(reply.body).object()};
  }

 private slots:
  void init() {
    m_gateway = std::make_unique<platform::HttpGateway>(QUrl(QStringLiteral("http://127.0.0.1")),
                                                        platform::GatewayOptions{.probeTimeoutMs = 2000});
    // No time is passed, since nothing checked here depends on the date.
    m_backend = std::make_unique<demo::DemoBackend>(0, 0);
    QVERIFY(m_backend->isListening());
  }
  void cleanup() { m_backend.reset(); }

  // Goes down from zone to region to doctors. Only Basra is fixed; the region is taken from the
  // backend's own answer.
  void browsing() {
    const Answer zones = post("surveyall.php", {});
    QCOMPARE(zones.state(), "success");
    QVERIFY(zones.values("survey_zone").contains(kBasra));
    const Answer regions = post("surveyregion.php", {{"zone", kBasra}});
    QVERIFY(!regions.rows().isEmpty());
    // first() needs a non-empty list, which the check above ensures by leaving the test otherwise.
    const QString region = regions.values("survey_region").first();
    const Answer doctors = post("surveydetails.php", {{"region", region}});
    QVERIFY(!doctors.rows().isEmpty());
    for (const QJsonValue& row : doctors.rows()) {
      QCOMPARE(row.toObject().value("survey_region").toString(), region);
      QVERIFY(row.toObject().value("survey_id").isDouble());
    }
  }

  // The steps depend on their order: the id comes from the search after the insert, and the last
  // checks need the doctor gone.
  void addCorrectFindDelete() {
    // The class "A+" also tests the form encoding: a plus sent unencoded would be read as a space.
    const FormFields doctor{{"drname", "د. سلمى ناصر"},   {"clas", "A+"},
                            {"speciality", "Pediatrics"}, {"pharmacy", "صيدلية النور"},
                            {"region", "Zubair"},         {"zone", kBasra},
                            {"day", "Morning"},           {"off", "الجمعة, السبت"},
                            {"prescribed", "Trial"},      {"notes", ""}};
    QCOMPARE(post("surveyinsert.php", doctor).state(), "success");
    // Searches by one word of the name. The comparisons below want exactly one row, so no other
    // doctor in Basra may match it.
    const Answer found = post("quick_search.php", {{"zone", kBasra}, {"searchTerm", "سلمى"}});
    QCOMPARE(found.values("survey_name"), QStringList{"د. سلمى ناصر"});
    QCOMPARE(found.values("survey_class"), QStringList{"A+"});
    // The notes were sent empty and come back as this text.
    QCOMPARE(found.values("survey_notes"), QStringList{"No Notes"});
    const QString id = found.values("survey_id").first();

    // Leaves out day, off, prescribed and notes, which the insert had sent.
    FormFields update{{"id", id},
                      {"drname", "د. سلمى ناصر حسن"},
                      {"clas", "B"},
                      {"speciality", "Pediatrics"},
                      {"pharmacy", "صيدلية النور"},
                      {"region", "Zubair"},
                      {"zone", kBasra}};
    QCOMPARE(post("surveyedit_from_dailyreport.php", update).state(), "success");
    // The two words stand together only in the corrected name, so finding them proves the new name
    // was stored. The empty pharmacy and speciality do not narrow the search.
    const Answer advanced = post(
        "advance_search.php", {{"zone", kBasra}, {"name", "ناصر حسن"}, {"pharmacy", ""}, {"speciality", ""}});
    QCOMPARE(advanced.values("survey_class"), QStringList{"B"});
    QCOMPARE(advanced.values("survey_prescribed"), QStringList{"Trial"});  // the short update keeps it

    QCOMPARE(post("surveydelete.php", {{"id", id}}).state(), "success");
    // A search without a match answers "fail", not "success" with an empty list.
    QCOMPARE(post("quick_search.php", {{"zone", kBasra}, {"searchTerm", "سلمى"}}).state(), "fail");
    QCOMPARE(post("surveydelete.php", {{"id", id}}).state(), "fail");
  }
};

// No GUI is needed, only the event loop of a QCoreApplication for the network replies.
QTEST_GUILESS_MAIN(TestDemoSurvey)
#include "tst_demo_survey.moc"
