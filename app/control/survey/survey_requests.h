#pragma once

#include "control/crud/api_request.h"

// The doctor database's calls of the backend, each with its fields in the order they are sent. Every
// call goes to the tenant's database.
namespace survey_requests {

// The ten texts of a doctor as the add and update forms send them.
struct DoctorForm {
  QString drname;
  QString clas;
  QString speciality;
  QString pharmacy;
  QString region;
  QString zone;
  QString day;         // clinic time
  QString off;         // days off joined by ", "
  QString prescribed;  // prescribing status
  QString notes;
};

// survey/surveyall.php: the zones, no fields of its own.
ApiRequest zones();
// survey/surveyregion.php: "zone", the regions of that zone.
ApiRequest regions(const QString& zone);
// survey/surveydetails.php: "region", the doctors of that region.
ApiRequest doctorsOfRegion(const QString& region);
// survey/surveydelete.php: "id".
ApiRequest deleteDoctor(const QString& id);
// survey/surveyinsert.php: the ten fields of DoctorForm in its order.
ApiRequest addDoctor(const DoctorForm& doctor);
// survey/surveyedit.php: the ten fields of DoctorForm in its order, then "id".
ApiRequest updateDoctor(const QString& id, const DoctorForm& doctor);
// survey/surveyedit_from_dailyreport.php: "id", then the six fields the doctor cache also holds
// ("drname", "clas", "speciality", "pharmacy", "region", "zone").
ApiRequest updateCachedFields(const QString& id, const DoctorForm& doctor);
// survey/quick_search.php: "zone", "searchTerm".
ApiRequest quickSearch(const QString& zone, const QString& term);
// survey/advance_search.php: "zone", "name", "pharmacy", "speciality".
ApiRequest advanceSearch(const QString& zone, const QString& name, const QString& pharmacy,
                         const QString& speciality);

}  // namespace survey_requests
