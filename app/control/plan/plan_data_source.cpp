/*
 * Turns plan rows into one-hour calendar entries, from the JSON rows of a reply or from variant
 * maps. Both routes leave out a plan without a date or a name, and both read the date through
 * planStart. The JSON route fills its entries itself and shares repeated texts, while the map
 * route makes them one by one in entryOf, so a change to an entry's fields has to be made in both.
 */
#include "control/plan/plan_data_source.h"

#include "model/theme/app_colors.h"

#include <QHash>

namespace {
// A missing key and a null both count as absent, but an empty text is present: a plan with an
// empty name still gets an entry.
bool present(const QVariantMap& plan, const char* key) {
  const QVariant value = plan.value(QLatin1String(key));
  return value.isValid() && !value.isNull();
}

QString textOrEmpty(const QVariantMap& plan, const char* key) {
  return present(plan, key) ? plan.value(QLatin1String(key)).toString() : QString();
}
}  // namespace

std::optional<QDateTime> PlanDataSource::planStart(const QString& planDate) {
  const QString text = planDate.trimmed();
  // Ten characters are the length of a bare yyyy-MM-dd, so such a text is read as a date or not at
  // all.
  if (text.size() == 10) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid()) return QDateTime(day, QTime(0, 0));
    return std::nullopt;
  }
  QString iso = text;
  // A space between date and time is accepted by putting the ISO "T" in its place.
  if (iso.size() > 10 && iso.at(10) == u' ') iso[10] = u'T';
  QDateTime start = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!start.isValid()) start = QDateTime::fromString(iso, Qt::ISODate);
  if (!start.isValid()) return std::nullopt;
  // A text with a zone is converted: 09:00Z starts at 12:00 on a machine at +3 h. One without a
  // zone is local already and keeps its figures.
  return start.toLocalTime();
}

PlanDataSource::PlanDataSource(const QList<QJsonObject>& plans) {
  // The values read as the maps of the box give them (a number's digits as its text).
  const auto present = [](const QJsonObject& plan, const char* key) {
    const QJsonValue value = plan.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
  };
  const auto text = [](const QJsonObject& plan, const char* key) {
    return plan.value(QLatin1String(key)).toVariant().toString();
  };
  QHash<QString, QString> shared;
  // Gives back the first copy seen of an equal text. QString shares its data, so a thousand plans
  // by one planner hold a single buffer for the name.
  const auto once = [&shared](QString value) {
    const auto it = shared.constFind(value);
    if (it != shared.constEnd()) return *it;
    shared.insert(value, value);
    return value;
  };
  appointments.reserve(plans.size());
  for (const QJsonObject& plan : plans) {
    if (!present(plan, "plan_date") || !present(plan, "plan_name")) continue;
    const std::optional<QDateTime> start = planStart(text(plan, "plan_date"));
    if (!start) continue;
    platform::CalendarEntry entry;
    entry.start = *start;
    entry.end = start->addSecs(3600);
    entry.subject = once(text(plan, "plan_name"));
    entry.notes = present(plan, "plan_note") ? once(text(plan, "plan_note")) : QString();
    entry.id = present(plan, "plan_id") ? text(plan, "plan_id") : QString();
    entry.color = AppColors::accent();
    appointments.append(entry);
  }
  // Room was reserved for every row; this gives back what the skipped ones left unused.
  appointments.squeeze();
}

PlanDataSource::PlanDataSource(const QList<QVariantMap>& plans) {
  for (const QVariantMap& plan : plans)
    if (std::optional<platform::CalendarEntry> entry = entryOf(plan)) appointments.append(std::move(*entry));
}

std::optional<platform::CalendarEntry> PlanDataSource::entryOf(const QVariantMap& plan) {
  if (!present(plan, "plan_date") || !present(plan, "plan_name")) return std::nullopt;
  const std::optional<QDateTime> start = planStart(plan.value(QStringLiteral("plan_date")).toString());
  if (!start) return std::nullopt;
  platform::CalendarEntry entry;
  entry.start = *start;
  entry.end = start->addSecs(3600);
  entry.subject = plan.value(QStringLiteral("plan_name")).toString();
  entry.notes = textOrEmpty(plan, "plan_note");
  entry.id = textOrEmpty(plan, "plan_id");
  entry.color = AppColors::accent();
  return entry;
}
