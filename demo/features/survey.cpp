// The doctor database: its zones and regions, the doctors of a region, adding, correcting and
// deleting a doctor, and the quick and advanced searches over the firm's doctors.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

#include <algorithm>

namespace demo::features {

namespace {
// Spares the handlers a QStringLiteral around each field name; the names must be Latin-1.
QString field(const DemoBackend::Request& request, const char* name) {
  return request.field(QString::fromLatin1(name));
}

// The texts of a doctor as the add and update forms send them.
void fill(DemoDoctor& doctor, const DemoBackend::Request& request, bool cachedFieldsOnly) {
  // Each text is overwritten with what the request holds. The id and the creation time are not
  // touched, so an edit keeps them.
  doctor.name = field(request, "drname");
  doctor.doctorClass = field(request, "clas");
  doctor.speciality = field(request, "speciality");
  doctor.pharmacy = field(request, "pharmacy");
  doctor.region = field(request, "region");
  doctor.zone = field(request, "zone");
  // The daily report's form stops here, and the doctor's day, off, prescribed and notes keep their
  // values.
  if (cachedFieldsOnly) return;
  doctor.day = field(request, "day");
  doctor.off = field(request, "off");
  doctor.prescribed = field(request, "prescribed");
  const QString notes = field(request, "notes");
  // Empty notes are stored as this text, so a doctor saved through the full form never has empty
  // notes.
  doctor.notes = notes.isEmpty() ? QStringLiteral("No Notes") : notes;
}

// A term matches a text that holds it in any letter case; an empty term matches every text.
bool holds(const QString& text, const QString& term) {
  return term.isEmpty() || text.contains(term, Qt::CaseInsensitive);
}

// Keeps the doctors' order in the list. `wanted` is called only during this call, so it may
// capture the caller's locals by reference.
QJsonArray rowsOf(const QList<DemoDoctor>& doctors, const std::function<bool(const DemoDoctor&)>& wanted) {
  QJsonArray rows;
  for (const DemoDoctor& doctor : doctors)
    if (wanted(doctor)) rows.append(doctor.row());
  return rows;
}

// Compares as numbers, so "07" finds doctor 7. The pointer leads into the list and must not be
// used after a doctor is added or removed.
DemoDoctor* doctorWithId(QList<DemoDoctor>& doctors, const QString& id) {
  bool ok = false;
  const qint64 wanted = id.toLongLong(&ok);
  // Text that is no number converts to 0, so the flag is checked, not the value.
  if (!ok) return nullptr;
  for (DemoDoctor& doctor : doctors)
    if (doctor.id == wanted) return &doctor;
  return nullptr;
}
}  // namespace

void survey(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  backend.on(QStringLiteral("survey/surveyall.php"), kTenant, [demo](const DemoBackend::Request&) {
    // A list, not a set, so that the zones come in the order in which the doctors first name them.
    QStringList zones;
    for (const DemoDoctor& doctor : demo->data().doctors)
      if (!zones.contains(doctor.zone)) zones << doctor.zone;
    QJsonArray rows;
    for (const QString& zone : zones) rows.append(QJsonObject{{QStringLiteral("survey_zone"), zone}});
    return success(rows);
  });

  backend.on(QStringLiteral("survey/surveyregion.php"), kTenant, [demo](const DemoBackend::Request& request) {
    // A leader's zone holds several, joined by ",".
    const QStringList zones = listField(request, QStringLiteral("zone"));
    // A region name found in two of the zones is listed once.
    QStringList regions;
    for (const DemoDoctor& doctor : demo->data().doctors)
      if (zones.contains(doctor.zone) && !regions.contains(doctor.region)) regions << doctor.region;
    QJsonArray rows;
    for (const QString& region : regions) rows.append(QJsonObject{{QStringLiteral("survey_region"), region}});
    return success(rows);
  });

  backend.on(
      QStringLiteral("survey/surveydetails.php"), kTenant, [demo](const DemoBackend::Request& request) {
        // The region must match exactly, letter case included. One without doctors gives a success
        // with no rows, where the searches below answer with a failure.
        const QString region = field(request, "region");
        return success(
            rowsOf(demo->data().doctors, [&](const DemoDoctor& doctor) { return doctor.region == region; }));
      });

  backend.on(QStringLiteral("survey/surveydelete.php"), kTenant, [demo](const DemoBackend::Request& request) {
    QList<DemoDoctor>& doctors = demo->data().doctors;
    const DemoDoctor* doctor = doctorWithId(doctors, field(request, "id"));
    if (!doctor) return failure();
    // The pointer leads into this list's own storage, so its distance from the start is the index:
    // the third doctor gives 2.
    doctors.removeAt(doctor - doctors.constData());
    return success();
  });

  backend.on(QStringLiteral("survey/surveyinsert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    QList<DemoDoctor>& doctors = demo->data().doctors;
    DemoDoctor doctor;
    fill(doctor, request, false);
    // A doctor needs a name and a zone; the other texts may be empty. The check comes before the
    // append, so a refused doctor leaves the list as it was.
    if (doctor.name.isEmpty() || doctor.zone.isEmpty()) return failure();
    // One above the highest id, wherever it stands: ids 1, 5 and 2 give 6, and an empty list gives
    // 1. The list's size would give 4 here and could meet an id in use after a deletion.
    qint64 last = 0;
    for (const DemoDoctor& other : std::as_const(doctors)) last = std::max(last, other.id);
    doctor.id = last + 1;
    doctor.creation = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    doctors.append(doctor);
    return success();
  });

  backend.on(QStringLiteral("survey/surveyedit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoDoctor* doctor = doctorWithId(demo->data().doctors, field(request, "id"));
    if (!doctor) return failure();
    fill(*doctor, request, false);
    return success();
  });

  backend.on(QStringLiteral("survey/surveyedit_from_dailyreport.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               DemoDoctor* doctor = doctorWithId(demo->data().doctors, field(request, "id"));
               if (!doctor) return failure();
               // `true` limits the change to the name, class, speciality, pharmacy, region and
               // zone.
               fill(*doctor, request, true);
               return success();
             });

  // The quick term is looked for in the name, the pharmacy and the speciality of the zone's doctors.
  backend.on(QStringLiteral("survey/quick_search.php"), kTenant, [demo](const DemoBackend::Request& request) {
    const QStringList zones = listField(request, QStringLiteral("zone"));
    const QString term = field(request, "searchTerm").trimmed();
    // holds() accepts every text for an empty term, so without this a blank search would return
    // all doctors of the zones.
    if (term.isEmpty()) return failure();
    const QJsonArray rows = rowsOf(demo->data().doctors, [&](const DemoDoctor& doctor) {
      return zones.contains(doctor.zone) &&
             (holds(doctor.name, term) || holds(doctor.pharmacy, term) || holds(doctor.speciality, term));
    });
    // Unlike the lists above, a search without a match is answered as a failure.
    return rows.isEmpty() ? failure() : success(rows);
  });

  backend.on(QStringLiteral("survey/advance_search.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               // Taken as one zone and compared whole, not split at "," as in the quick search.
               const QString zone = field(request, "zone");
               const QString name = field(request, "name").trimmed();
               const QString pharmacy = field(request, "pharmacy").trimmed();
               const QString speciality = field(request, "speciality").trimmed();
               // All three terms must hold, where the quick search needs just one match. A term
               // left empty sets no condition, so three empty ones return every doctor of the
               // zone.
               const QJsonArray rows = rowsOf(demo->data().doctors, [&](const DemoDoctor& doctor) {
                 return doctor.zone == zone && holds(doctor.name, name) && holds(doctor.pharmacy, pharmacy) &&
                        holds(doctor.speciality, speciality);
               });
               return rows.isEmpty() ? failure() : success(rows);
             });
}

}  // namespace demo::features
