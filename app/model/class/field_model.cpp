/*
 * Maps a field report row to a FieldModel and back, one key to one member. Reading relies on the
 * strict msl_rows readers, whose exceptions pass straight through to the caller.
 */
#include "model/class/field_model.h"

#include "model/class/msl_row_fields.h"

using msl_rows::integer;
using msl_rows::text;

// A throw at any key abandons the report, so the defaults of 0 and empty text never stand in for a
// value the row lacked.
FieldModel FieldModel::fromJson(const QJsonObject& json) {
  FieldModel report;
  report.id = integer(json, "field_id");
  report.date = text(json, "field_date");
  report.medRepName = text(json, "field_med_rep_name");
  report.drName = text(json, "field_dr_name");
  report.zone = text(json, "field_zone");
  report.region = text(json, "field_region");
  report.items = text(json, "field_items");
  report.evaluation = integer(json, "field_evaluation");
  report.notes = text(json, "field_notes");
  report.by = text(json, "field_by");
  report.byId = integer(json, "field_by_id");
  return report;
}

// These keys must stay the same as those fromJson reads, or a written report could not be read
// back.
OrderedFields FieldModel::toJson() const {
  return {
      {QStringLiteral("field_id"), id},
      {QStringLiteral("field_date"), date},
      {QStringLiteral("field_med_rep_name"), medRepName},
      {QStringLiteral("field_dr_name"), drName},
      {QStringLiteral("field_zone"), zone},
      {QStringLiteral("field_region"), region},
      {QStringLiteral("field_items"), items},
      {QStringLiteral("field_evaluation"), evaluation},
      {QStringLiteral("field_notes"), notes},
      {QStringLiteral("field_by"), by},
      {QStringLiteral("field_by_id"), byId},
  };
}
