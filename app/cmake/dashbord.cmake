# Users management: the firm-wide screen of company-wide users and the zone screen of zone leaders.
target_sources(App PRIVATE
  model/class/dashbord_model.h model/class/dashbord_model.cpp
  control/dashbord/dashbord_requests.h control/dashbord/dashbord_requests.cpp
  control/dashbord/users_management_con.h control/dashbord/users_management_con.cpp
  control/dashbord/dashbordcon.h control/dashbord/dashbordcon.cpp
  control/dashbord/minidashbordcon.h control/dashbord/minidashbordcon.cpp
  view/dashbord/users_management_page.h view/dashbord/users_management_page.cpp
  view/dashbord/dashbordview.h view/dashbord/dashbordview.cpp
)
