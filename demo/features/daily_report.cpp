/*
 * Fills the run's list of call reports with made-up visits of the last thirty days, then serves
 * the endpoints that add, correct and count reports on that same list. The list lives in the
 * backend's Reports state, so a report added or corrected by one request is seen by the next
 * count. The fixtures are drawn from seeded Dice in a fixed order, so the order of the draws is
 * part of the data. A last endpoint reads the accounts instead, to find whom to notify about a
 * report.
 */
#include "features/daily_report.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QMap>

#include <tuple>

namespace demo {

namespace {
QJsonValue number(qint64 value) { return QJsonValue(value); }

// What a new call and a correction both send: from the sequence on.
void readCallDetails(DemoReport& report, const DemoBackend::Request& request) {
  // These fields are assigned unchecked, so a correction replaces all of them and has to send the
  // complete details, not just what changed.
  report.sequence = request.field(QStringLiteral("sequence"));
  report.products = joinedList(request.field(QStringLiteral("items")));
  report.responses = joinedList(request.field(QStringLiteral("responses")));
  report.visitedWith = request.field(QStringLiteral("visited"));
  report.needs = request.field(QStringLiteral("needs"));
  report.issue = request.field(QStringLiteral("issueDescription"));
  report.note = request.field(QStringLiteral("note"));
}
}  // namespace

QJsonObject DemoReport::row() const {
  // The same separator that joinedList splits on, so lists survive the way out and back. A product
  // name containing ", " would return as two.
  const QString separator = QStringLiteral(", ");
  return {
      {QStringLiteral("report_id"), number(id)},
      {QStringLiteral("dr_id"), number(doctorId)},
      {QStringLiteral("report_timestamp"), timestamp},
      {QStringLiteral("report_fieldate"), fieldDate},
      {QStringLiteral("report_drname"), doctorName},
      {QStringLiteral("report_class"), doctorClass},
      {QStringLiteral("report_speciality"), speciality},
      {QStringLiteral("report_pharmacy"), pharmacy},
      {QStringLiteral("report_region"), region},
      {QStringLiteral("report_zone"), zone},
      {QStringLiteral("report_sequence"), sequence},
      {QStringLiteral("report_items"), products.join(separator)},
      {QStringLiteral("report_responses"), responses.join(separator)},
      {QStringLiteral("report_visited"), visitedWith},
      {QStringLiteral("report_needs"), needs},
      {QStringLiteral("report_issue_description"), issue},
      {QStringLiteral("report_note"), note},
      {QStringLiteral("users_id"), number(userId)},
      {QStringLiteral("report_usersname"), userName},
  };
}

namespace fixtures {

namespace {
// The team leader calls on doctors too, a few days a week: a leader looking at the zone's reports
// finds rows of their own among them.
void appendLeaderCalls(QList<DemoReport>& list, const DemoUser& leader, const QList<DemoDoctor>& doctors,
                       const QStringList& products, const QDateTime& now) {
  // Zones are compared as whole texts, so a leader whose zone value joins several would match only
  // doctors with the identical value.
  QList<const DemoDoctor*> local;
  for (const DemoDoctor& d : doctors)
    if (d.zone == leader.zone) local.append(&d);
  // Dice::pick takes a remainder by the list's size, so an empty list would divide by zero.
  if (local.isEmpty() || products.isEmpty()) return;
  // A generator of its own keeps these draws from shifting those of the representatives' calls,
  // and the other way round.
  Dice dice(20260302);
  // Ten days are tried, from 29 back to 2 back. Steps of three meet a Friday once or twice in
  // them, which leaves eight or nine calls.
  for (int back = 29; back >= 1; back -= 3) {
    const QDate day = now.date().addDays(-back);
    if (day.dayOfWeek() == Qt::Friday) continue;
    const DemoDoctor& doctor = *dice.pick(local);
    DemoReport r;
    // Continues the numbering of the reports already in the list, which run from 1 without gaps.
    r.id = list.size() + 1;
    r.userId = leader.id;
    r.userName = leader.name;
    r.doctorId = doctor.id;
    r.fieldDate = day.toString(kDateFormat);
    r.timestamp = QDateTime(day, QTime(11 + dice.below(6), dice.below(60))).toString(kDateTimeFormat);
    r.doctorName = doctor.name;
    r.doctorClass = doctor.doctorClass;
    r.speciality = doctor.speciality;
    r.pharmacy = doctor.pharmacy;
    r.region = doctor.region;
    r.zone = doctor.zone;
    r.sequence = QStringLiteral("1 times");
    r.products << dice.pick(products);
    r.responses << QStringLiteral("Positive");
    r.visitedWith = QStringLiteral("Alone");
    r.needs = QStringLiteral("None");
    list.append(r);
  }
}
}  // namespace

QList<DemoReport> reports(const QList<DemoUser>& users, const QList<DemoDoctor>& doctors,
                          const QStringList& products, const QDateTime& now) {
  static const QStringList responses = {"Reminder", "Positive", "Negative", "Need more follow-up"};
  static const QStringList notes = {QString(), QStringLiteral("الطبيب مهتم بالمنتج الجديد"),
                                    QStringLiteral("Follow up next week"), QString()};
  const DemoUser& leader = userWithEmail(users, accounts::kTeamLeader);
  // The pointers refer into `users`, which must stay unchanged while they are used. Both accounts
  // and the leader's must exist.
  const QList<const DemoUser*> reps{&userWithEmail(users, accounts::kRepresentative),
                                    &userWithEmail(users, accounts::kRepresentativeBaghdad)};
  // Each draw moves the generator on: adding, removing or reordering one changes the fixtures that
  // follow.
  Dice dice(20260301);
  QList<DemoReport> list;
  // Calls so far on one doctor by one representative in one month.
  QMap<std::tuple<qint64, qint64, int>, int> callsInMonth;
  // Runs from the oldest day to yesterday, so no visit is dated today and the monthly counts below
  // rise in date order.
  for (int back = 30; back >= 1; --back) {
    const QDate day = now.date().addDays(-back);
    if (day.dayOfWeek() == Qt::Friday) continue;  // the weekly day off
    for (const DemoUser* rep : reps) {
      // At least one doctor must have exactly this zone text, since pick() cannot draw from an
      // empty list.
      QList<const DemoDoctor*> local;
      for (const DemoDoctor& d : doctors)
        if (d.zone == rep->zone) local.append(&d);
      const int calls = 3 + dice.below(3);
      QTime at(9, 0);
      for (int call = 0; call < calls; ++call) {
        // Each call comes 40 to 89 minutes after the previous one. With at most five calls the
        // last is at 16:25 at the latest, so the time never wraps past midnight.
        at = at.addSecs(60 * (40 + dice.below(50)));
        const DemoDoctor& doctor = *dice.pick(local);
        DemoReport r;
        r.id = list.size() + 1;
        r.userId = rep->id;
        r.userName = rep->name;
        r.doctorId = doctor.id;
        r.fieldDate = day.toString(kDateFormat);
        // Entered on the day of the visit, unless the condition below replaces it. Report 9 is
        // then entered one day later in the hour of 17 (13 + 9 % 5), report 18 two days later in
        // the hour of 16. A visit at least three days back keeps even the two-day delay before
        // today.
        r.timestamp = QDateTime(day, at).toString(kDateTimeFormat);
        // Now and then a call is entered a day or two late, after the report database's default
        // deadline (noon of the next day), so that its colouring has something to show.
        if (back >= 3 && r.id % 9 == 0)
          r.timestamp = QDateTime(day.addDays(r.id % 18 == 0 ? 2 : 1), QTime(13 + int(r.id % 5), at.minute()))
                            .toString(kDateTimeFormat);
        r.doctorName = doctor.name;
        r.doctorClass = doctor.doctorClass;
        r.speciality = doctor.speciality;
        r.pharmacy = doctor.pharmacy;
        r.region = doctor.region;
        r.zone = doctor.zone;
        // A missing key starts at 0, so the first visit reads "1 times" and the next one "2
        // times". The month needs no year in the key, because thirty days cannot hold the same
        // month of two years.
        r.sequence =
            QString::number(++callsInMonth[{rep->id, doctor.id, day.month()}]) + QStringLiteral(" times");
        const int count = 1 + dice.below(3);
        // Repeated draws are thrown away until the products differ. The list must hold at least
        // three distinct names, or this loop might not end.
        while (r.products.size() < count) {
          const QString product = dice.pick(products);
          if (!r.products.contains(product)) r.products << product;
        }
        // One response per product, in the same order, so the two joined texts of the row match
        // item by item. Responses may repeat.
        for (int i = 0; i < count; ++i) r.responses << dice.pick(responses);
        // Only a representative in the leader's zone costs a draw here, as && stops at the zone
        // test; about one call in four there is a joint visit.
        r.visitedWith = rep->zone == leader.zone && dice.chance(25) ? QStringLiteral("Team Leader")
                                                                    : QStringLiteral("Alone");
        if (rep->zone == leader.zone && dice.chance(10)) {
          r.needs = QStringLiteral("Team leader, ") + leader.name;
          r.issue = QStringLiteral("The doctor asks for a scientific meeting");
        } else {
          r.needs = QStringLiteral("None");
        }
        // An unfavourable response fixes the note and skips the draw. Otherwise half of the
        // choices are empty, so many calls carry no note.
        r.note = r.responses.contains(QStringLiteral("Negative")) ||
                         r.responses.contains(QStringLiteral("Need more follow-up"))
                     ? QStringLiteral("Follow up next week")
                     : dice.pick(notes);
        list.append(r);
      }
    }
  }
  // Must come after the loop, since the ids continue from the list's size. These rows therefore
  // stand at the end, not in date order among the others.
  appendLeaderCalls(list, leader, doctors, products, now);
  return list;
}

}  // namespace fixtures

namespace features {

void daily_report(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  const DemoData& data = backend.data();
  // The backend's users, doctors and products must be in place before this call, because the
  // reports copy names and ids from them.
  backend.state<Reports>().list =
      fixtures::reports(data.users, data.doctors, data.products, backend.startedAt());

  backend.on(QStringLiteral("report/new_dailyreport_insert.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               QList<DemoReport>& reports = demo->state<Reports>().list;
               bool ok = false;
               const qint64 userId = request.field(QStringLiteral("usersid")).toLongLong(&ok);
               const QString day = storedDay(request.field(QStringLiteral("fieldate")));
               // Only a numeric user id and a real day are required. The other fields are stored
               // as sent, and a doctor id that is not a number becomes 0.
               if (!ok || day.isEmpty()) return failure();
               DemoReport report;
               // Takes the highest id plus one, which stays unique whatever the order of the list.
               for (const DemoReport& other : std::as_const(reports)) report.id = qMax(report.id, other.id);
               ++report.id;
               report.doctorId = request.field(QStringLiteral("drid")).toLongLong();
               report.timestamp = request.field(QStringLiteral("timestamp"));
               // Kept in the padded form, "2026-3-5" as "2026-03-05", because the monthly count
               // parses it with that format.
               report.fieldDate = day;
               report.doctorName = request.field(QStringLiteral("drname"));
               report.doctorClass = request.field(QStringLiteral("drClass"));
               report.speciality = request.field(QStringLiteral("speciality"));
               report.pharmacy = request.field(QStringLiteral("pharmacy"));
               report.region = request.field(QStringLiteral("region"));
               report.zone = request.field(QStringLiteral("zone"));
               readCallDetails(report, request);
               report.userId = userId;
               report.userName = request.field(QStringLiteral("usersname"));
               reports.append(report);
               return success();
             });

  backend.on(QStringLiteral("report/new_edit_report.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const qint64 id = request.field(QStringLiteral("reportid")).toLongLong();
               const QString day = storedDay(request.field(QStringLiteral("fieldDate")));
               for (DemoReport& report : demo->state<Reports>().list) {
                 if (report.id != id) continue;
                 // A missing or unreadable day leaves the old one in place and the correction
                 // still succeeds. The doctor, the user and the entry time are not touched.
                 if (!day.isEmpty()) report.fieldDate = day;
                 readCallDetails(report, request);
                 return success();
               }
               return failure();
             });

  backend.on(
      QStringLiteral("report/calculatesequence.php"), kTenant, [demo](const DemoBackend::Request& request) {
        const qint64 doctor = request.field(QStringLiteral("drid")).toLongLong();
        const qint64 user = request.field(QStringLiteral("id")).toLongLong();
        // The client sends a full day, of which only year and month count. storedDay pads it
        // first, as kDateFormat expects two digits.
        const QDate month = QDate::fromString(storedDay(request.field(QStringLiteral("month"))), kDateFormat);
        if (!month.isValid()) return failure();
        int count = 0;
        for (const DemoReport& report : std::as_const(demo->state<Reports>().list)) {
          const QDate day = QDate::fromString(report.fieldDate, kDateFormat);
          if (report.doctorId == doctor && report.userId == user && day.year() == month.year() &&
              day.month() == month.month())
            ++count;
        }
        // The count comes as one row under the column name an SQL count would have. No matching
        // report is still a success, with 0.
        return success(QJsonArray{QJsonObject{{QStringLiteral("COUNT(*)"), count}}});
      });

  backend.on(QStringLiteral("report/get_leader_for_notifications.php"), kUsersDatabase,
             [demo](const DemoBackend::Request& request) {
               const QString role = request.field(QStringLiteral("position"));
               const QString company = request.field(QStringLiteral("company"));
               QJsonArray rows;
               for (const DemoUser& user : std::as_const(demo->data().users)) {
                 // The position must match exactly, letter case included, and accounts not
                 // activated are left out. Zones are not filtered but returned with each row; no
                 // match gives an empty list with success.
                 if (user.position != role || user.company != company || !user.approved) continue;
                 rows.append(QJsonObject{{QStringLiteral("users_id"), user.id},
                                         {QStringLiteral("users_name"), user.name},
                                         {QStringLiteral("users_zone"), user.zone}});
               }
               return success(rows);
             });
}

}  // namespace features

}  // namespace demo
