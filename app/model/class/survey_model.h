#pragma once

#include "model/class/shared_texts.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One doctor of the doctor database (the survey) as its endpoints return it: the rows of the doctor
// grids. Every member may be absent.
struct SurveyModel {
  std::optional<qint64> surveyId;
  std::optional<QString> surveyName;
  std::optional<QString> surveyClass;
  std::optional<QString> surveySpeciality;
  std::optional<QString> surveyPharmacy;
  std::optional<QString> surveyRegion;
  std::optional<QString> surveyZone;
  std::optional<QString> surveyDay;         // clinic time
  std::optional<QString> surveyOff;         // days off joined by ", "
  std::optional<QString> surveyPrescribed;  // prescribing status
  std::optional<QString> surveyNotes;

  // A key that is missing or null gives an absent member. "survey_id" must be an integral JSON
  // number and every other key a JSON text; "survey_creation", when present and not null, must be a
  // date-time text, of which nothing is kept. Throws std::invalid_argument for anything else, so that
  // a list fetch reading its rows with this fails as a whole.
  static SurveyModel fromJson(const QJsonObject& json);

  // The id as the screens show it and the requests send it: its digits, "null" when absent.
  QString idText() const;

  // Makes this doctor's texts one with the equal texts of the others read with `texts` (a region's
  // doctors repeat their region, zone, class, clinic times and status).
  void shareTexts(SharedTexts& texts);

  friend bool operator==(const SurveyModel&, const SurveyModel&) = default;
};
Q_DECLARE_METATYPE(SurveyModel)
