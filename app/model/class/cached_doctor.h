#pragma once

#include "model/class/ordered_fields.h"

#include "platform/boxstore/byte_io.h"
#include "platform/boxstore/type_adapter.h"

#include <QJsonObject>

#include <optional>

// The seven texts a cached doctor keeps, in their stored index order. The report form's doctor cache
// (DrnameForTest) and the MSL field report's (DrNameForMSL) share this shape but are types of their
// own, with their own type ids and boxes.
struct CachedDoctorFields {
  std::optional<QString> surveyId;
  std::optional<QString> surveyName;
  std::optional<QString> surveyRegion;
  std::optional<QString> surveyPharmacy;
  std::optional<QString> surveyClass;
  std::optional<QString> surveySpeciality;
  std::optional<QString> surveyZone;

  // The seven keys in index order, none as null.
  OrderedFields toJson() const;
  // From a doctor row of the backend: "survey_id" as its text form (digits for a number), the other
  // keys as texts or none. Throws std::invalid_argument for one of those of another JSON type.
  void readRow(const QJsonObject& row);

  friend bool operator==(const CachedDoctorFields&, const CachedDoctorFields&) = default;
};

namespace cached_doctor {
void write(platform::BoxWriter& writer, const CachedDoctorFields& fields);
// Tolerant: missing indexes read as none, indexes above 6 are skipped; a present value that is not a
// text is a read error.
void read(platform::BoxReader& reader, CachedDoctorFields& fields);
}  // namespace cached_doctor

template <class Record, int kTypeId>
class CachedDoctorAdapter : public platform::RecordAdapter<Record> {
 public:
  int typeId() const override { return kTypeId; }
  void validate(platform::BoxReader& reader) const override { reader.skipTextFields(7); }

 protected:
  void writeRecord(platform::BoxWriter& writer, const Record& record) const override {
    cached_doctor::write(writer, record);
  }
  Record readRecord(platform::BoxReader& reader) const override {
    Record record;
    cached_doctor::read(reader, record);
    return record;
  }
};
