#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One region of a zone, as survey/surveyregion.php lists them: the region choices of the doctor
// forms.
struct RegionModel {
  std::optional<QString> surveyRegion;

  // "survey_region": a text, or absent when missing or null. Throws std::invalid_argument for a
  // value of another JSON type, so that the region list fails as a whole.
  static RegionModel fromJson(const QJsonObject& json);

  friend bool operator==(const RegionModel&, const RegionModel&) = default;
};
Q_DECLARE_METATYPE(RegionModel)
