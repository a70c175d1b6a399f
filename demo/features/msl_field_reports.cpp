// The MSL staff's field reports: joint visits with the representatives to the firm's doctors over
// the last weeks, dated back from the demo's start, grouped by author and by day; added, edited and
// deleted by id.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

#include <algorithm>

namespace demo {

namespace {
// Answers requests for field reports from a list in the backend's state, which reports() seeds
// with six on first use. The views narrow step by step: one row per author, then an author's
// distinct days, then that author's reports of one day. A day is stored as a QDate and written in
// two ways, unpadded in a row and padded as a group key. field_details compares with the padded
// key, so it expects the text that field_date_group gave. New reports go to the end of the list,
// and the view by author depends on that order.
struct DemoFieldReport {
  qint64 id = 0;
  QDate day;
  QString medRepName;
  QString drName;
  QString zone;
  QString region;
  QString items;
  qint64 evaluation = 0;
  QString notes;
  QString by;
  qint64 byId = 0;

  // Without leading zeros, "2025-3-7", where groupOf writes "2025-03-07" for the same day.
  QString date() const { return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()); }
  QJsonObject row() const {
    return {
        {QStringLiteral("field_id"), id},
        {QStringLiteral("field_date"), date()},
        {QStringLiteral("field_med_rep_name"), medRepName},
        {QStringLiteral("field_dr_name"), drName},
        {QStringLiteral("field_zone"), zone},
        {QStringLiteral("field_region"), region},
        {QStringLiteral("field_items"), items},
        {QStringLiteral("field_evaluation"), evaluation},
        {QStringLiteral("field_notes"), notes},
        {QStringLiteral("field_by"), by},
        {QStringLiteral("field_by_id"), byId},
    };
  }
};

struct FieldReports {
  QList<DemoFieldReport> list;
  qint64 nextId = 1;
  // Set before the seeds are added and never cleared, so a list emptied by deletes stays empty.
  bool seeded = false;
};

FieldReports& reports(const DemoBackend& backend) {
  FieldReports& state = backend.state<FieldReports>();
  if (state.seeded) return state;
  state.seeded = true;
  const DemoData& data = backend.data();
  const DemoUser& msl = userWithEmail(data.users, accounts::kMsl);
  const DemoUser& junior = userWithEmail(data.users, accounts::kMslJunior);
  const DemoUser& rep = userWithEmail(data.users, accounts::kRepresentative);
  const DemoUser& baghdad = userWithEmail(data.users, accounts::kRepresentativeBaghdad);
  const QDate today = backend.startedAt().date();
  struct Seed {
    const DemoUser* author;
    const DemoUser* rep;
    int daysBack;
    // An index into the doctors that also decides which products the report names.
    int doctor;
    qint64 evaluation;
    const char* notes;
  };
  // Oldest first, since field_by_name takes the report nearest the end of the list as the author's
  // latest.
  const QList<Seed> seeds{
      {&msl, &baghdad, 20, 0, 7, "Good opening, weak on the dosage."},
      {&msl, &baghdad, 20, 1, 8, "Handled the objections well."},
      {&msl, &rep, 11, 2, 6, "Needs the new study's figures."},
      {&junior, &rep, 9, 3, 9, "Excellent rapport with the doctor."},
      {&msl, &rep, 4, 4, 8, "Follow up on the samples next week."},
      {&junior, &baghdad, 3, 5, 7, "Clear core message."},
  };
  for (const Seed& seed : seeds) {
    // The remainder wraps the index when there are fewer doctors than seeds: 5 with four doctors
    // picks index 1. At least one doctor is needed, as a remainder by 0 is undefined.
    const DemoDoctor& doctor = data.doctors.at(seed.doctor % data.doctors.size());
    // Up to two neighbouring products from start 0, 1 or 2: doctor 5 starts at 2. mid() gives what
    // is there when the list is shorter.
    const QString items = data.products.mid(seed.doctor % 3, 2).join(QStringLiteral(", "));
    state.list.append({state.nextId++, today.addDays(-seed.daysBack), seed.rep->name, doctor.name,
                       doctor.zone, doctor.region, items, seed.evaluation, QString::fromUtf8(seed.notes),
                       seed.author->name, seed.author->id});
  }
  return state;
}

void readForm(const DemoBackend::Request& request, DemoFieldReport& report) {
  const QDate day = QDate::fromString(request.field(QStringLiteral("date")), QStringLiteral("yyyy-M-d"));
  // A date that cannot be read keeps the day the report already has, so the caller must pass a
  // report with its day set.
  report.day = day.isValid() ? day : report.day;
  report.medRepName = request.field(QStringLiteral("medRepName"));
  report.drName = request.field(QStringLiteral("drName"));
  report.zone = request.field(QStringLiteral("zone"));
  report.region = request.field(QStringLiteral("region"));
  report.items = request.field(QStringLiteral("items"));
  // Text that is not a number is stored as 0.
  report.evaluation = request.field(QStringLiteral("evaluation")).toLongLong();
  report.notes = request.field(QStringLiteral("notes"));
}

// The date groups of an author's reports, the latest first.
QList<QDate> daysOf(const FieldReports& state, qint64 author) {
  QList<QDate> days;
  // A day enters once however many reports it has: the first author's seeds at 20, 20, 11 and 4
  // days back give three days.
  for (const DemoFieldReport& report : state.list)
    if (report.byId == author && !days.contains(report.day)) days.append(report.day);
  std::sort(days.begin(), days.end(), std::greater<QDate>());
  return days;
}

// field_date_group sends this text and field_details matches on it, so both must keep using this
// one format.
QString groupOf(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

DemoFieldReport* reportWithId(FieldReports& state, const QString& id) {
  // Matches the id's plain decimal text. Adding or removing a report ends the validity of the
  // pointer returned.
  for (DemoFieldReport& report : state.list)
    if (QString::number(report.id) == id) return &report;
  return nullptr;
}
}  // namespace

namespace features {

void msl_field_reports(DemoBackend& backend) {
  const DemoBackend* demo = &backend;
  // One row per author, the latest report of each.
  backend.on(QStringLiteral("msl/field_by_name.php"), kTenant, [demo](const DemoBackend::Request&) {
    QList<qint64> seen;
    QJsonArray rows;
    const QList<DemoFieldReport>& list = reports(*demo).list;
    // Walks from the end, so the first report met for an author is the one added last, and seen
    // skips the older ones. The seeds give report 6, then report 5.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
      if (seen.contains(it->byId)) continue;
      seen.append(it->byId);
      rows.append(it->row());
    }
    return rows.isEmpty() ? failure() : success(rows);
  });
  backend.on(
      QStringLiteral("msl/field_date_group.php"), kTenant, [demo](const DemoBackend::Request& request) {
        QJsonArray rows;
        for (const QDate& day : daysOf(reports(*demo), request.field(QStringLiteral("userID")).toLongLong()))
          rows.append(QJsonObject{{QStringLiteral("formatted_date"), groupOf(day)}});
        return rows.isEmpty() ? failure() : success(rows);
      });
  backend.on(QStringLiteral("msl/field_details.php"), kTenant, [demo](const DemoBackend::Request& request) {
    // A userID that is not a number becomes 0 and so looks for author 0.
    const qint64 author = request.field(QStringLiteral("userID")).toLongLong();
    const QString date = request.field(QStringLiteral("date"));
    QJsonArray rows;
    for (const DemoFieldReport& report : reports(*demo).list)
      if (report.byId == author && groupOf(report.day) == date) rows.append(report.row());
    return rows.isEmpty() ? failure() : success(rows);
  });
  backend.on(QStringLiteral("msl/field_insert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    FieldReports& state = reports(*demo);
    DemoFieldReport report;
    report.id = state.nextId++;
    // Must come before readForm, which replaces this day with the form's date or keeps it when
    // that date cannot be read; set afterwards, it would overwrite the form's date.
    report.day = demo->startedAt().date();
    readForm(request, report);
    report.by = request.field(QStringLiteral("by"));
    report.byId = request.field(QStringLiteral("byID")).toLongLong();
    state.list.append(report);
    return success();
  });
  backend.on(QStringLiteral("msl/field_edit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoFieldReport* report = reportWithId(reports(*demo), request.field(QStringLiteral("fieldID")));
    if (!report) return failure();
    // The id and the author stay as inserted, and an unreadable date leaves the stored day.
    readForm(request, *report);
    return success();
  });
  backend.on(QStringLiteral("msl/field_delete.php"), kTenant, [demo](const DemoBackend::Request& request) {
    FieldReports& state = reports(*demo);
    const DemoFieldReport* report = reportWithId(state, request.field(QStringLiteral("fieldID")));
    if (!report) return failure();
    // The address picks out the one report found, whatever its fields hold.
    state.list.removeIf([report](const DemoFieldReport& r) { return &r == report; });
    return success();
  });
}

}  // namespace features
}  // namespace demo
