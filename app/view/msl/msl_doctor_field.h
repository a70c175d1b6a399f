#pragma once

class FormState;
class MslDoctorCache;
class TextController;
namespace platform {
class Section;
}

// Where the doctor field of the MSL field report writes a chosen doctor.
struct MslDoctorFieldTargets {
  TextController* search = nullptr;      // what the user types
  TextController* doctorName = nullptr;  // the form's doctor name: empty until a doctor is chosen
  TextController* zone = nullptr;
  TextController* region = nullptr;
};

// The doctor field of the MSL field report over the MSL doctor cache: a type-ahead field ("Name of
// Doctor's") whose suggestions, 300 ms after the last key, are the cached doctors matching the
// text (name as title, pharmacy as subtitle, region at the end; "Dr. Not Found." when none does).
// Choosing one writes its name into the search and the doctor name, then its zone and region. It is
// valid once a doctor name is filled in ("Please select the name of the doctor" otherwise; an edit
// comes with the name filled in). While the cache is being refilled the field gives way to "Please
// wait while loading Dr's list". When the doctors of the chosen representative could not be loaded,
// it offers none and says so under the field.
//
// Object names: "mslDoctorField", "mslDoctorError", "mslDoctorLoading", "mslDoctorUnavailable".
platform::Section* mslDoctorField(MslDoctorCache* cache, MslDoctorFieldTargets targets, FormState* form);
