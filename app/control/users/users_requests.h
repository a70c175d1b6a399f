#pragma once

#include "control/crud/api_request.h"

// The colleague directory's and the own profile's calls of the backend, each with its fields in the
// order they are sent. Every one addresses the database "users". The directory's list
// (users/users.php) and the own profile (users/profile.php) are the calls the lookups and the
// session already make: lookup_requests::tenantUsers and session_requests::profile.
namespace users_requests {

// The details the profile edit sends, field by field as users/profileedit.php takes them.
struct ProfileEdit {
  QString username;
  QString birth;
  QString hiring;
  QString zone;  // the chosen zones joined by ", "
  QString adress;
  QString phone;
  QString email;
  QString imagename;  // the current photo's file name, "null" when there is none
  QString id;         // the session's
};
// users/profileedit.php: the nine fields of ProfileEdit in its order. Sent as a form post, or as the
// text parts of an upload with the new photo as the file part "image".
ApiRequest profileEdit(const ProfileEdit& edit);

}  // namespace users_requests
