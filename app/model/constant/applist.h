#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed option tables of the forms, and the Latin topic word of each zone. Every entry is part
// of the data vocabulary (stored and compared as it stands), so none is translated, sorted or
// respelled. Each table is built on its first read.
class AppList {
 public:
  static const QStringList& zonesList();
  // The zones with their topic words, in the order of zonesList().
  static const QList<QPair<QString, QString>>& translatedZones();
  // The topic word of a zone, or nothing for a text that is not one of the zones.
  static std::optional<QString> translatedZone(const QString& zone);
  static const QStringList& activityTypeList();
  static const QStringList& feedbackCategory();
  static const QStringList& categoryList();
  static const QStringList& yearsList();
  static const QStringList& quartileList();
  static const QStringList& trainingType();
  static const QStringList& responseList();
  static const QStringList& vistedList();
  static const QStringList& needsList();
  static const QStringList& drStatus();
  static const QStringList& dayOff();
  static const QStringList& exists();
  static const QStringList& specialityList();
  static const QStringList& classList();
  static const QStringList& vacationReasonList();
};
