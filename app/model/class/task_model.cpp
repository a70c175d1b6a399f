/*
 * Converts a personal task to and from its stored map and picks a free id for a new one. Starts
 * are written by startText and read by startFrom, which have to agree on the format. A map without
 * a usable id or start is refused, while the other keys have fallbacks.
 */
#include "model/class/task_model.h"

#include <cmath>

namespace {
const QString kStartFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
constexpr QRgb kAccent = 0xFFF1CCB3;

std::optional<qint64> integral(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return value.toLongLong();
    case QMetaType::Double: {
      // Whole and within what a double holds exactly: past that no cast is defined.
      const double number = value.toDouble();
      // The comparison is negated so that NaN, which fails every comparison, is refused too. 3.0
      // passes and gives 3; 3.5 differs from its truncated value and gives nothing.
      if (!(std::fabs(number) <= 9007199254740992.0) || std::trunc(number) != number) return std::nullopt;
      return qint64(number);
    }
    default:
      return std::nullopt;
  }
}
}  // namespace

platform::OrderedMap TaskModel::toMap() const {
  platform::OrderedMap map;
  map.append({QStringLiteral("id"), id});
  map.append({QStringLiteral("name"), name});
  map.append({QStringLiteral("notes"), notes});
  map.append({QStringLiteral("startDate"), startText(startDate)});
  // Widened to 64 bits because an opaque colour such as 0xFFF1CCB3 is beyond the signed 32-bit
  // range.
  map.append({QStringLiteral("color"), qint64(color)});
  return map;
}

std::optional<TaskModel> TaskModel::fromMap(const QVariantMap& map) {
  const std::optional<qint64> id = integral(map.value(QStringLiteral("id")));
  if (!id) return std::nullopt;
  TaskModel task;
  task.id = *id;
  task.startDate = startFrom(map.value(QStringLiteral("startDate")).toString());
  if (!task.startDate.isValid()) return std::nullopt;
  // A missing name does not refuse the task; it reads as an empty text.
  task.name = map.value(QStringLiteral("name")).toString();
  const QVariant notes = map.value(QStringLiteral("notes"));
  task.notes = notes.isValid() && !notes.isNull() ? notes.toString() : QStringLiteral("No Notes");
  const std::optional<qint64> color = integral(map.value(QStringLiteral("color")));
  // The cast keeps the low 32 bits, so a colour stored as a negative number regains its ARGB bits:
  // -1 becomes 0xFFFFFFFF.
  task.color = color ? QRgb(quint32(*color)) : kAccent;
  return task;
}

QString TaskModel::startText(const QDateTime& start) {
  QDateTime whole = start;
  // Seconds are cut off, not rounded: 14:30:59 is written as 14:30:00.000.
  whole.setTime(QTime(start.time().hour(), start.time().minute()));
  return whole.toString(kStartFormat);
}

QDateTime TaskModel::startFrom(const QString& text) {
  QDateTime start = QDateTime::fromString(text, kStartFormat);
  // A start is a local time: one written with a zone is taken as the local time of that moment, which
  // is how it is written back.
  if (!start.isValid()) start = QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
  return start;
}

std::optional<qint64> TaskModel::freeId(qint64 nowMs, const QSet<qint64>& used) {
  // The remainder of a negative time is negative, so the range is added and reduced again: -1
  // gives 99999.
  const qint64 first = ((nowMs % kIdRange) + kIdRange) % kIdRange;
  // Tries each id at most once: if 99999 is the first and is taken, the next is 0.
  for (qint64 step = 0; step < kIdRange; ++step) {
    const qint64 id = (first + step) % kIdRange;
    if (!used.contains(id)) return id;
  }
  return std::nullopt;
}
