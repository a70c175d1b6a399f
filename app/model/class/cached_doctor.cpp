/*
 * Moves a cached doctor's texts between a backend row, ordered JSON fields and the binary box
 * record. fieldsOf lists the members as pointers in index order; toJson and readRow pair that list
 * with kKeys, and read hands it to the box reader.
 */
#include "model/class/cached_doctor.h"

#include "model/class/json_text.h"

#include <array>
#include <stdexcept>

namespace {
// Entry i names the member that fieldsOf puts at i: 4 is "survey_class" and surveyClass. A new
// order has to be made here, in fieldsOf and in write alike, or texts land in the wrong member.
constexpr const char* kKeys[7] = {"survey_id",    "survey_name",       "survey_region", "survey_pharmacy",
                                  "survey_class", "survey_speciality", "survey_zone"};

// The fields in index order, for a const or a mutable record.
template <class Fields>
auto fieldsOf(Fields& f) {
  return std::array{&f.surveyId,    &f.surveyName,       &f.surveyRegion, &f.surveyPharmacy,
                    &f.surveyClass, &f.surveySpeciality, &f.surveyZone};
}

std::optional<QString> rowText(const QJsonObject& row, const char* key) {
  const QJsonValue value = row.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return std::nullopt;
  if (!value.isString()) throw std::invalid_argument(std::string(key) + " is not a text");
  return value.toString();
}
}  // namespace

OrderedFields CachedDoctorFields::toJson() const {
  OrderedFields json;
  const auto fields = fieldsOf(*this);
  for (int i = 0; i < 7; ++i) json.append({QLatin1String(kKeys[i]), jsonTextOrNull(*fields[i])});
  return json;
}

void CachedDoctorFields::readRow(const QJsonObject& row) {
  // The id is kept as the text form of whatever the reply holds (digits for a number).
  const QJsonValue id = row.value(QLatin1String("survey_id"));
  if (id.isUndefined() || id.isNull())
    surveyId.reset();
  else
    surveyId = textForm(id);
  const auto fields = fieldsOf(*this);
  // Starts at 1 because the id is set above, and rowText would throw for a numeric one. When a
  // later key throws, the members before it already hold the new row's values.
  for (int i = 1; i < 7; ++i) *fields[i] = rowText(row, kKeys[i]);
}

namespace cached_doctor {

void write(platform::BoxWriter& writer, const CachedDoctorFields& f) {
  writer.writeTextFields({f.surveyId, f.surveyName, f.surveyRegion, f.surveyPharmacy, f.surveyClass,
                          f.surveySpeciality, f.surveyZone});
}

void read(platform::BoxReader& reader, CachedDoctorFields& fields) {
  const auto targets = fieldsOf(fields);
  reader.readTextFields(targets.data(), int(targets.size()));
}

}  // namespace cached_doctor
