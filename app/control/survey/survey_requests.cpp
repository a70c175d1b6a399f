/*
 * Builds the requests that browse, search and change the doctor database; nothing is sent here.
 * Each public function starts from its script's path with call and then appends its named texts
 * with add, in the order they are to go out. No state is kept between calls, so none depends on an
 * earlier one.
 */
#include "control/survey/survey_requests.h"

namespace survey_requests {

namespace {
ApiRequest call(const char* path) { return {QString::fromLatin1(path), {}, std::nullopt}; }

// Appends without checking: an empty value still makes a field, so a request's field count does
// not vary with its input. Names are read as Latin-1; values stay QString.
void add(ApiRequest& request, const char* name, const QString& value) {
  request.fields.append({QString::fromLatin1(name), value});
}

// The six texts the doctor cache holds too, as both updates and the add send them.
void addCachedFields(ApiRequest& request, const DoctorForm& doctor) {
  add(request, "drname", doctor.drname);
  add(request, "clas", doctor.clas);
  add(request, "speciality", doctor.speciality);
  add(request, "pharmacy", doctor.pharmacy);
  add(request, "region", doctor.region);
  add(request, "zone", doctor.zone);
}

void addAllFields(ApiRequest& request, const DoctorForm& doctor) {
  addCachedFields(request, doctor);
  add(request, "day", doctor.day);
  add(request, "off", doctor.off);
  add(request, "prescribed", doctor.prescribed);
  add(request, "notes", doctor.notes);
}
}  // namespace

ApiRequest zones() { return call("survey/surveyall.php"); }

ApiRequest regions(const QString& zone) {
  ApiRequest request = call("survey/surveyregion.php");
  add(request, "zone", zone);
  return request;
}

ApiRequest doctorsOfRegion(const QString& region) {
  ApiRequest request = call("survey/surveydetails.php");
  add(request, "region", region);
  return request;
}

ApiRequest deleteDoctor(const QString& id) {
  ApiRequest request = call("survey/surveydelete.php");
  add(request, "id", id);
  return request;
}

ApiRequest addDoctor(const DoctorForm& doctor) {
  ApiRequest request = call("survey/surveyinsert.php");
  addAllFields(request, doctor);
  return request;
}

ApiRequest updateDoctor(const QString& id, const DoctorForm& doctor) {
  ApiRequest request = call("survey/surveyedit.php");
  addAllFields(request, doctor);
  // Goes after the ten texts, making eleven fields, whereas updateCachedFields puts the id first.
  add(request, "id", id);
  return request;
}

// Sends seven fields. What the form holds in day, off, prescribed and notes is left out, so a
// change to those needs updateDoctor.
ApiRequest updateCachedFields(const QString& id, const DoctorForm& doctor) {
  ApiRequest request = call("survey/surveyedit_from_dailyreport.php");
  add(request, "id", id);
  addCachedFields(request, doctor);
  return request;
}

ApiRequest quickSearch(const QString& zone, const QString& term) {
  ApiRequest request = call("survey/quick_search.php");
  add(request, "zone", zone);
  add(request, "searchTerm", term);
  return request;
}

ApiRequest advanceSearch(const QString& zone, const QString& name, const QString& pharmacy,
                         const QString& speciality) {
  ApiRequest request = call("survey/advance_search.php");
  add(request, "zone", zone);
  add(request, "name", name);
  add(request, "pharmacy", pharmacy);
  add(request, "speciality", speciality);
  return request;
}

}  // namespace survey_requests
