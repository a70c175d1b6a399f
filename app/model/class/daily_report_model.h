#pragma once

#include "model/class/ordered_fields.h"
#include "model/class/shared_texts.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One doctor call as the backend's report rows carry it. The members are named after the rows' keys,
// so a screen and the backend's rows speak of a field by the same name. Every member may be absent:
// the backend leaves out or nulls whatever the call did not record.
struct DailyReportModel {
  std::optional<qint64> report_id;
  std::optional<qint64> dr_id;
  std::optional<QDateTime> report_timestamp;  // local time
  std::optional<QDateTime> report_fieldate;   // local midnight unless the row gave a time
  std::optional<QString> report_drname;
  std::optional<QString> report_class;
  std::optional<QString> report_speciality;
  std::optional<QString> report_pharmacy;
  std::optional<QString> report_region;
  std::optional<QString> report_zone;
  std::optional<QString> report_sequence;   // e.g. "3 times"
  std::optional<QString> report_items;      // the products, joined by ", "
  std::optional<QString> report_responses;  // one response per product, joined by ", "
  std::optional<QString> report_visited;    // the companions, joined by ", "
  std::optional<QString> report_needs;      // "None", or the role, ", " and the leader's name
  std::optional<QString> report_issue_description;
  std::optional<QString> report_note;
  std::optional<qint64> users_id;
  std::optional<QString> report_usersname;

  // A key that is missing or null gives an absent member. Otherwise the integers must be integral
  // JSON numbers within 2^53 (a fraction is refused, not rounded), the texts JSON strings, and the
  // date-times texts "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", every field zero-padded, read as local
  // time; the ISO form with a 'T' is refused, as it is not the rows' form. A local time that a
  // daylight-saving jump skips reads as the time the clock showed after the jump. Throws
  // std::invalid_argument for anything else, so that a list fetch taking this as its row reader
  // fails as a whole.
  static DailyReportModel fromJson(const QJsonObject& json);

  // The nineteen keys in member order, absent members as null; report_timestamp as
  // "yyyy-MM-ddTHH:mm:ss.zzz" and report_fieldate as "yyyy-MM-dd", both in local time without a zone.
  // fromJson does not read this form back: it reads rows, and this is what the screens and exports
  // are given.
  OrderedFields toJson() const;

  // Makes this report's texts one with the equal texts of the others read with `texts` (a month's
  // reports repeat most of theirs from row to row).
  void shareTexts(SharedTexts& texts);

  friend bool operator==(const DailyReportModel&, const DailyReportModel&) = default;
};
Q_DECLARE_METATYPE(DailyReportModel)
