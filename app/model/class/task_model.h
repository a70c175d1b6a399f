#pragma once

#include "platform/boxstore/ordered_map.h"

#include <QDateTime>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

// A personal task of the box "task", kept there as a map in the order the form writes it: id (also
// the id of its reminder, 0 to 99999), name, notes, startDate (local, ISO form without a zone, whole
// minutes) and color (32-bit ARGB).
struct TaskModel {
  qint64 id = 0;
  QString name;
  QString notes;
  QDateTime startDate;  // local time
  QRgb color = 0;

  static constexpr qint64 kIdRange = 100000;

  platform::OrderedMap toMap() const;
  // A stored map; nothing when it lacks an integral id or a start that reads. A map without notes
  // reads as "No Notes", one without a colour as the accent.
  static std::optional<TaskModel> fromMap(const QVariantMap& map);

  static QString startText(const QDateTime& start);  // 2025-03-07T14:30:00.000
  static QDateTime startFrom(const QString& text);

  // The id of a task saved at `nowMs` (epoch milliseconds): its milliseconds modulo the id range, or
  // the next one after it (wrapping) that no stored task uses, so that one task's reminder never
  // replaces or cancels another's. Nothing when every id is taken.
  static std::optional<qint64> freeId(qint64 nowMs, const QSet<qint64>& used);
};
