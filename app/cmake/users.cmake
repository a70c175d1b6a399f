# The colleague directory and a colleague's card, the own profile with the deletion of the own
# account, and the profile edit.
target_sources(App PRIVATE
  control/users/users_requests.h control/users/users_requests.cpp
  control/users/users_data.h control/users/users_data.cpp
  control/users/usersview.h control/users/usersview.cpp
  control/users/userarg.h control/users/userarg.cpp
  control/users/profilecon.h control/users/profilecon.cpp
  control/users/editprofilecon.h control/users/editprofilecon.cpp
  view/users/user_details.h view/users/user_details.cpp
  view/users/family.h view/users/family.cpp
  view/users/usreinfo.h view/users/usreinfo.cpp
  view/users/usersprofile.h view/users/usersprofile.cpp
  view/users/editprofileview.h view/users/editprofileview.cpp
)
