#pragma once

#include "demo_data.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The daily visit report: saving and correcting a doctor call, its visit sequence, and the leaders
// a help request can go to.
namespace demo {

// One doctor call of a daily report.
struct DemoReport {
  qint64 id = 0;
  qint64 doctorId = 0;
  QString timestamp;  // yyyy-MM-dd HH:mm:ss, when the call was entered
  QString fieldDate;  // yyyy-MM-dd, the day of the visit
  QString doctorName;
  QString doctorClass;
  QString speciality;
  QString pharmacy;
  QString region;
  QString zone;
  QString sequence;  // "3 times": the how-many-th call on the doctor in that month
  QStringList products;
  QStringList responses;  // one per product
  QString visitedWith;    // joined by ", "
  QString needs;          // "None", or the role and the leader's name joined by ", "
  QString issue;
  QString note;
  qint64 userId = 0;
  QString userName;

  QJsonObject row() const;  // the nineteen keys of the report lists
  bool operator==(const DemoReport&) const = default;
};

namespace fixtures {
QList<DemoReport> reports(const QList<DemoUser>& users, const QList<DemoDoctor>& doctors,
                          const QStringList& products, const QDateTime& now);
}  // namespace fixtures

// Every doctor call stored, the fixtures first.
struct Reports {
  QList<DemoReport> list;
};

}  // namespace demo
