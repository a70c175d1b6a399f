# The help requests raised with daily reports: the list of either side, the reminder and "Done".
target_sources(App PRIVATE
  model/class/needsmodal.h model/class/needsmodal.cpp
  control/needs/needs_requests.h control/needs/needs_requests.cpp
  control/needs/needs_request_con.h control/needs/needs_request_con.cpp
  view/needs/needs_request_view.h view/needs/needs_request_view.cpp
)
