// The MSL staff's assessments of the representatives, over the current quartile and the two before
// it, dated back from the demo's start; added, edited and deleted by id.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

#include <algorithm>

namespace demo {

namespace {
// Keeps scored assessments in the backend's state and answers requests for them by quartile. The
// first handler to call assessments() seeds six, for two representatives in each of three
// quartiles. A quartile is plain text such as "Q3, 2025" and links the views: one handler lists
// the distinct texts, another returns the records whose text is equal. Totals are summed when a
// row is built and not stored, so an edit has only the scores to replace.
struct DemoAssessment {
  qint64 id = 0;
  QString name;
  QString zone;
  qint64 userId = 0;
  QString quartile;      // "Q3, 2025"
  QList<qint64> scores;  // a1 to a6
  // Set at insert and left alone by edits; updatedBy starts as the same name and then takes the
  // one sent with an edit.
  QString by;
  QString updatedBy;

  qint64 total() const {
    // The scores 1, 2, 1, 0, 1, 1 give 6; an empty list gives 0.
    qint64 sum = 0;
    for (qint64 score : scores) sum += score;
    return sum;
  }
  QJsonObject row() const {
    QJsonObject row{
        {QStringLiteral("assessment_id"), id},
        {QStringLiteral("assessment_name"), name},
        {QStringLiteral("assessment_zone"), zone},
        {QStringLiteral("assessment_userID"), userId},
        {QStringLiteral("assessment_quartile"), quartile},
        {QStringLiteral("assessment_total"), total()},
        {QStringLiteral("assessment_by"), by},
        {QStringLiteral("assessment_updated_by"), updatedBy},
    };
    // The list counts from 0 but the keys from 1: scores.at(0) goes out as assessment_a1.
    for (int i = 0; i < scores.size(); ++i)
      row.insert(QStringLiteral("assessment_a%1").arg(i + 1), scores.at(i));
    return row;
  }
};

struct Assessments {
  QList<DemoAssessment> list;
  qint64 nextId = 1;
  // Stays true once set, so deleting the last assessment does not bring the seeds back.
  bool seeded = false;
};

// "Q3, 2025" as a count of quartiles, for the latest first.
int order(const QString& quartile) {
  // "Q1, 2025" gives 2025 * 4 + 1 = 8101, just above "Q4, 2024" at 8100. A part that is not a
  // number counts as 0, so text without a year sorts behind the real ones.
  return quartile.section(QStringLiteral(", "), 1).toInt() * 4 + quartile.mid(1, 1).toInt();
}

// The quartile `back` quartiles before the one holding `day`.
QString quartileBefore(const QDate& day, int back) {
  // Counts quartiles through the years, a year's first having remainder 0, so stepping back
  // crosses the new year without a special case: 2025-02-10 with back 2 gives 8100 + 0 - 2 = 8098,
  // which is remainder 2 in year 2024, "Q3, 2024".
  int index = day.year() * 4 + (day.month() - 1) / 3 - back;
  return QStringLiteral("Q%1, %2").arg(index % 4 + 1).arg(index / 4);
}

Assessments& assessments(const DemoBackend& backend) {
  Assessments& state = backend.state<Assessments>();
  if (state.seeded) return state;
  state.seeded = true;
  const QList<DemoUser>& users = backend.data().users;
  const DemoUser& msl = userWithEmail(users, accounts::kMsl);
  const DemoUser& rep = userWithEmail(users, accounts::kRepresentative);
  const DemoUser& baghdad = userWithEmail(users, accounts::kRepresentativeBaghdad);
  const QDate today = backend.startedAt().date();
  struct Seed {
    const DemoUser* user;
    int back;
    QList<qint64> scores;
  };
  const QList<Seed> seeds{
      {&rep, 2, {1, 2, 1, 0, 1, 1}},     {&baghdad, 2, {2, 1, 1, 1, 2, 1}}, {&rep, 1, {2, 2, 1, 1, 1, 2}},
      {&baghdad, 1, {1, 1, 0, 1, 1, 2}}, {&rep, 0, {2, 2, 1, 1, 2, 2}},     {&baghdad, 0, {2, 1, 1, 0, 2, 2}},
  };
  for (const Seed& seed : seeds) {
    // The values fill DemoAssessment by position, so reordering its fields breaks this list and
    // the one in the insert handler.
    state.list.append({state.nextId++, seed.user->name, seed.user->zone, seed.user->id,
                       quartileBefore(today, seed.back), seed.scores, msl.name, msl.name});
  }
  return state;
}

QList<qint64> scoresOf(const DemoBackend::Request& request) {
  QList<qint64> scores;
  // Text that is not a number becomes 0; the result has six scores whatever the form sends.
  for (int i = 1; i <= 6; ++i) scores.append(request.field(QStringLiteral("a%1").arg(i)).toLongLong());
  return scores;
}

DemoAssessment* assessmentWithId(Assessments& state, const QString& id) {
  for (DemoAssessment& assessment : state.list)
    if (QString::number(assessment.id) == id) return &assessment;
  return nullptr;
}
}  // namespace

namespace features {

void msl_assessments(DemoBackend& backend) {
  const DemoBackend* demo = &backend;
  // The quartiles that hold assessments, the latest first.
  backend.on(QStringLiteral("msl/assessment_by_quartile.php"), kTenant, [demo](const DemoBackend::Request&) {
    QStringList quartiles;
    // Collected from the records themselves, so a quartile drops out once its last assessment is
    // deleted or moved to another.
    for (const DemoAssessment& assessment : assessments(*demo).list)
      if (!quartiles.contains(assessment.quartile)) quartiles.append(assessment.quartile);
    // Sorting the bare text downwards would put "Q4, 2024" ahead of "Q1, 2025"; order() weighs the
    // year first.
    std::sort(quartiles.begin(), quartiles.end(),
              [](const QString& a, const QString& b) { return order(a) > order(b); });
    QJsonArray rows;
    for (const QString& quartile : quartiles)
      rows.append(QJsonObject{{QStringLiteral("assessment_quartile"), quartile}});
    // With no assessments left the answer is a failure, not an empty list as for the activities.
    return rows.isEmpty() ? failure() : success(rows);
  });
  backend.on(QStringLiteral("msl/assessment_details.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const QString quartile = request.field(QStringLiteral("quartile"));
               QJsonArray rows;
               for (const DemoAssessment& assessment : assessments(*demo).list)
                 if (assessment.quartile == quartile) rows.append(assessment.row());
               return rows.isEmpty() ? failure() : success(rows);
             });
  backend.on(QStringLiteral("msl/assessment_insert.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               Assessments& state = assessments(*demo);
               const QString by = request.field(QStringLiteral("By"));
               state.list.append({state.nextId++, request.field(QStringLiteral("name")),
                                  request.field(QStringLiteral("zone")),
                                  request.field(QStringLiteral("userID")).toLongLong(),
                                  request.field(QStringLiteral("quartile")), scoresOf(request), by, by});
               return success();
             });
  backend.on(QStringLiteral("msl/assessment_edit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoAssessment* assessment =
        assessmentWithId(assessments(*demo), request.field(QStringLiteral("assessmentID")));
    if (!assessment) return failure();
    // Name, zone, user and author stay as inserted.
    assessment->quartile = request.field(QStringLiteral("quartile"));
    assessment->scores = scoresOf(request);
    assessment->updatedBy = request.field(QStringLiteral("updatedBy"));
    return success();
  });
  backend.on(QStringLiteral("msl/assessment_delete.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               Assessments& state = assessments(*demo);
               const DemoAssessment* assessment =
                   assessmentWithId(state, request.field(QStringLiteral("assessmentID")));
               if (!assessment) return failure();
               // Matches by address, so only the record found above goes.
               state.list.removeIf([assessment](const DemoAssessment& a) { return &a == assessment; });
               return success();
             });
}

}  // namespace features
}  // namespace demo
