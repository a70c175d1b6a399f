/*
 * Reads one assessment row into a record and writes it back under the same fourteen keys. Most
 * members drop the "assessment_" prefix and some change spelling too, so the key strings here are
 * the only link between a member and its key. They have to match in both functions for a written
 * row to read back.
 */
#include "model/class/quartile_details_model.h"

#include "model/class/msl_row_fields.h"

using msl_rows::integer;
using msl_rows::text;

QuartileDetailsModel QuartileDetailsModel::fromJson(const QJsonObject& json) {
  QuartileDetailsModel assessment;
  assessment.id = integer(json, "assessment_id");
  assessment.name = text(json, "assessment_name");
  assessment.zone = text(json, "assessment_zone");
  assessment.userId = integer(json, "assessment_userID");
  assessment.quartile = text(json, "assessment_quartile");
  // The scores are taken as sent; their upper limits are not checked here.
  assessment.a1 = integer(json, "assessment_a1");
  assessment.a2 = integer(json, "assessment_a2");
  assessment.a3 = integer(json, "assessment_a3");
  assessment.a4 = integer(json, "assessment_a4");
  assessment.a5 = integer(json, "assessment_a5");
  assessment.a6 = integer(json, "assessment_a6");
  // Read from its own key, not added up: a row whose scores sum to 7 but whose total says 8 keeps
  // the 8.
  assessment.total = integer(json, "assessment_total");
  assessment.by = text(json, "assessment_by");
  assessment.updatedBy = text(json, "assessment_updated_by");
  return assessment;
}

OrderedFields QuartileDetailsModel::toJson() const {
  return {
      {QStringLiteral("assessment_id"), id},
      {QStringLiteral("assessment_name"), name},
      {QStringLiteral("assessment_zone"), zone},
      {QStringLiteral("assessment_userID"), userId},
      {QStringLiteral("assessment_quartile"), quartile},
      {QStringLiteral("assessment_a1"), a1},
      {QStringLiteral("assessment_a2"), a2},
      {QStringLiteral("assessment_a3"), a3},
      {QStringLiteral("assessment_a4"), a4},
      {QStringLiteral("assessment_a5"), a5},
      {QStringLiteral("assessment_a6"), a6},
      {QStringLiteral("assessment_total"), total},
      {QStringLiteral("assessment_by"), by},
      {QStringLiteral("assessment_updated_by"), updatedBy},
  };
}
