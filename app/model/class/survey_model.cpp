/*
 * Builds a doctor record from a JSON row. Missing and null keys both become empty optionals,
 * whereas a value of the wrong type throws and no record is returned. Once rows are read,
 * shareTexts can be called on each with the same SharedTexts object, so that equal texts across
 * them use one copy.
 */
#include "model/class/survey_model.h"

#include "model/class/json_text.h"

#include <QDateTime>
#include <QJsonValue>

#include <stdexcept>
#include <string>

namespace {

bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// An empty text stays a present value, distinct from an absent key.
std::optional<QString> rowText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (isAbsent(value)) return std::nullopt;
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}

// The time the doctor was added is checked, not kept: a row that carries a value that is no date
// and time is not a doctor row as the backend writes them.
void checkCreation(const QJsonObject& row) {
  const QJsonValue value = row.value(QLatin1String("survey_creation"));
  if (isAbsent(value)) return;
  // A number is refused by the first test; an empty text gets as far as the parser and fails there
  // as an invalid date-time.
  if (!value.isString() || !QDateTime::fromString(value.toString(), Qt::ISODateWithMs).isValid())
    throw std::invalid_argument("survey_creation is not a date and time");
}

}  // namespace

SurveyModel SurveyModel::fromJson(const QJsonObject& json) {
  SurveyModel model;
  const QJsonValue id = json.value(QLatin1String("survey_id"));
  if (!isAbsent(id)) {
    model.surveyId = jsonInteger(id);
    // Without this throw, an id of the wrong type would leave the member empty and look just like
    // a missing id.
    if (!model.surveyId) throw std::invalid_argument("survey_id is not an integer");
  }
  model.surveyName = rowText(json, "survey_name");
  model.surveyClass = rowText(json, "survey_class");
  model.surveySpeciality = rowText(json, "survey_speciality");
  model.surveyPharmacy = rowText(json, "survey_pharmacy");
  model.surveyRegion = rowText(json, "survey_region");
  model.surveyZone = rowText(json, "survey_zone");
  model.surveyDay = rowText(json, "survey_day");
  model.surveyOff = rowText(json, "survey_off");
  model.surveyPrescribed = rowText(json, "survey_prescribed");
  model.surveyNotes = rowText(json, "survey_notes");
  checkCreation(json);
  return model;
}

QString SurveyModel::idText() const { return surveyId ? QString::number(*surveyId) : QStringLiteral("null"); }

// Takes pointers because share replaces each text in place. A text member left out of this list
// keeps its own copy but still reads the same, so the omission would show only in memory use.
void SurveyModel::shareTexts(SharedTexts& texts) {
  for (std::optional<QString>* text :
       {&surveyName, &surveyClass, &surveySpeciality, &surveyPharmacy, &surveyRegion, &surveyZone, &surveyDay,
        &surveyOff, &surveyPrescribed, &surveyNotes})
    texts.share(*text);
}
