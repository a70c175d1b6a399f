# Vacation requests: the list with its two-step decision, and the request form.
target_sources(App PRIVATE
  model/class/vacation_model.h model/class/vacation_model.cpp
  control/vacation/vacation_requests.h control/vacation/vacation_requests.cpp
  control/vacation/vacation_data_table.h control/vacation/vacation_data_table.cpp
  control/vacation/vacation_viewcon.h control/vacation/vacation_viewcon.cpp
  view/vacation/vacation_view.h view/vacation/vacation_view.cpp
  control/vacation/vacation_insert_con.h control/vacation/vacation_insert_con.cpp
  view/vacation/vacation_insert.h view/vacation/vacation_insert.cpp
)
