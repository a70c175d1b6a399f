// The analyses of the daily reports: every report on one doctor, and one user's reports of the last
// six months. Served from the daily reports the demo keeps, new and corrected ones included.
#include "features/daily_report.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <algorithm>

namespace demo::features {

namespace {
QJsonArray rowsOf(QList<const DemoReport*> reports) {
  // From the earliest visit to the latest, as the doctor analysis reads them.
  std::stable_sort(reports.begin(), reports.end(), [](const DemoReport* a, const DemoReport* b) {
    return std::tie(a->fieldDate, a->timestamp) < std::tie(b->fieldDate, b->timestamp);
  });
  QJsonArray rows;
  for (const DemoReport* report : std::as_const(reports)) rows.append(report->row());
  return rows;
}
}  // namespace

void visit_analysis(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  backend.on(QStringLiteral("survey/dr_analysis.php"), kTenant, [demo](const DemoBackend::Request& request) {
    bool ok = false;
    const qint64 doctor = request.field(QStringLiteral("drid")).toLongLong(&ok);
    if (!ok) return failure();
    QList<const DemoReport*> found;
    for (const DemoReport& report : std::as_const(demo->state<Reports>().list))
      if (report.doctorId == doctor) found.append(&report);
    return success(rowsOf(found));
  });

  backend.on(QStringLiteral("report/new_med_rep_chart.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               bool ok = false;
               const qint64 user = request.field(QStringLiteral("id")).toLongLong(&ok);
               if (!ok) return failure();
               const QString since = demo->startedAt().date().addMonths(-6).toString(kDateFormat);
               QList<const DemoReport*> found;
               for (const DemoReport& report : std::as_const(demo->state<Reports>().list))
                 if (report.userId == user && report.fieldDate >= since) found.append(&report);
               return success(rowsOf(found));
             });
}

}  // namespace demo::features
