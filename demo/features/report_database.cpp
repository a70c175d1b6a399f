// The report database: the users of a zone, one user's months with reports and the reports of one
// of them, deletions, and the zones that have reports. Served from the daily reports the demo
// keeps, those the report form has just added and corrected included.
#include "features/daily_report.h"

#include "demo_backend.h"
#include "demo_replies.h"

#include <QLocale>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace demo::features {

namespace {
const QString kMonthFormat = QStringLiteral("MMM, yyyy");

QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

QDate dayOf(const DemoReport& report) { return QDate::fromString(report.fieldDate, kDateFormat); }

// The month a report's field date falls in, as the backend writes months ("Mar, 2024").
QString monthOf(const DemoReport& report) { return english().toString(dayOf(report), kMonthFormat); }
}  // namespace

void report_database(DemoBackend& backend) {
  DemoBackend* demo = &backend;

  // The users who have reports in the zone (a leader's several zones, joined by ","), by name, each
  // with the field date of the last report.
  backend.on(QStringLiteral("report/dailyreportbynameadmin.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const QStringList zones = listField(request, QStringLiteral("zone"));
               QMap<qint64, std::pair<QString, QString>> users;  // id: name, last day
               for (const DemoReport& report : std::as_const(demo->state<Reports>().list)) {
                 if (!zones.contains(report.zone)) continue;
                 auto& user = users[report.userId];
                 user.first = report.userName;
                 user.second = std::max(user.second, report.fieldDate);
               }
               QList<std::pair<QString, qint64>> byName;
               for (auto it = users.cbegin(); it != users.cend(); ++it) byName.append({it->first, it.key()});
               std::sort(byName.begin(), byName.end());
               QJsonArray rows;
               for (const auto& [name, id] : std::as_const(byName))
                 rows.append(QJsonObject{{QStringLiteral("report_usersname"), name},
                                         {QStringLiteral("users_id"), id},
                                         {QStringLiteral("last_date"), users.value(id).second}});
               return success(rows);
             });

  // One user's reports of one month, the latest entered first.
  backend.on(QStringLiteral("report/data_by_id.php"), kTenant, [demo](const DemoBackend::Request& request) {
    bool ok = false;
    const qint64 user = request.field(QStringLiteral("id")).toLongLong(&ok);
    const QString month = request.field(QStringLiteral("date"));
    if (!ok || !english().toDate(month, kMonthFormat).isValid()) return failure();
    QList<const DemoReport*> found;
    for (const DemoReport& report : std::as_const(demo->state<Reports>().list))
      if (report.userId == user && monthOf(report) == month) found.append(&report);
    std::stable_sort(found.begin(), found.end(),
                     [](const DemoReport* a, const DemoReport* b) { return a->timestamp > b->timestamp; });
    QJsonArray rows;
    for (const DemoReport* report : std::as_const(found)) rows.append(report->row());
    return success(rows);
  });

  // The months in which a user has reports, the latest first.
  backend.on(
      QStringLiteral("report/database_by_date.php"), kTenant, [demo](const DemoBackend::Request& request) {
        bool ok = false;
        const qint64 user = request.field(QStringLiteral("usersid")).toLongLong(&ok);
        if (!ok) return failure();
        QSet<QDate> months;
        for (const DemoReport& report : std::as_const(demo->state<Reports>().list)) {
          const QDate day = dayOf(report);
          if (report.userId == user && day.isValid()) months.insert(QDate(day.year(), day.month(), 1));
        }
        QList<QDate> ordered(months.cbegin(), months.cend());
        std::sort(ordered.begin(), ordered.end(), std::greater<QDate>());
        QJsonArray rows;
        for (const QDate& month : std::as_const(ordered))
          rows.append(
              QJsonObject{{QStringLiteral("formatted_date"), english().toString(month, kMonthFormat)}});
        return success(rows);
      });

  backend.on(QStringLiteral("report/deletereport.php"), kTenant, [demo](const DemoBackend::Request& request) {
    bool ok = false;
    const qint64 id = request.field(QStringLiteral("reportid")).toLongLong(&ok);
    QList<DemoReport>& reports = demo->state<Reports>().list;
    const qsizetype before = reports.size();
    reports.removeIf([&](const DemoReport& report) { return ok && report.id == id; });
    return reports.size() < before ? success() : failure();
  });

  // One row per zone that has reports, in the zones' order: the latest report of each.
  backend.on(QStringLiteral("report/dailyreportbyzonesuper.php"), kTenant,
             [demo](const DemoBackend::Request&) {
               QMap<QString, const DemoReport*> latest;
               for (const DemoReport& report : std::as_const(demo->state<Reports>().list)) {
                 const DemoReport*& kept = latest[report.zone];
                 if (!kept || kept->timestamp < report.timestamp) kept = &report;
               }
               QJsonArray rows;
               for (const DemoReport* report : std::as_const(latest)) rows.append(report->row());
               return success(rows);
             });
}

}  // namespace demo::features
