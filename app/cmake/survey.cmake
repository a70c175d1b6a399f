# The doctor database: its records, browsing by zone and region, the add and update forms, and the
# doctor search.
target_sources(App PRIVATE
  model/class/survey_model.h model/class/survey_model.cpp
  model/class/region_model.h model/class/region_model.cpp
  model/survey/survey_data_table.h model/survey/survey_data_table.cpp
  model/survey/search_response_table.h model/survey/search_response_table.cpp
  control/survey/survey_requests.h control/survey/survey_requests.cpp
  control/survey/survey_data.h control/survey/survey_data.cpp
  control/survey/doctor_actions.h control/survey/doctor_actions.cpp
  control/survey/doctor_cache_patch.h control/survey/doctor_cache_patch.cpp
  control/survey/survey_view.h control/survey/survey_view.cpp
  control/survey/region_list_con.h control/survey/region_list_con.cpp
  control/survey/survey_region_con.h control/survey/survey_region_con.cpp
  control/survey/survey_region_admin_con.h control/survey/survey_region_admin_con.cpp
  control/survey/survey_detail_view.h control/survey/survey_detail_view.cpp
  control/survey/doctor_form_con.h control/survey/doctor_form_con.cpp
  control/survey/survey_insert_con.h control/survey/survey_insert_con.cpp
  control/survey/survey_edit_con.h control/survey/survey_edit_con.cpp
  control/survey/search_con.h control/survey/search_con.cpp
  view/survey/survey_page_parts.h view/survey/survey_page_parts.cpp
  view/survey/region_tile.h view/survey/region_tile.cpp
  view/survey/doctor_grid.h view/survey/doctor_grid.cpp
  view/survey/survey_data_view.h view/survey/survey_data_view.cpp
  view/survey/survey_region_view.h view/survey/survey_region_view.cpp
  view/survey/new_table.h view/survey/new_table.cpp
  view/survey/doctor_form_fields.h view/survey/doctor_form_fields.cpp
  view/survey/survey_insert_view.h view/survey/survey_insert_view.cpp
  view/survey/survey_edit_view.h view/survey/survey_edit_view.cpp
  view/survey/advance_search_view.h view/survey/advance_search_view.cpp
  view/survey/search_response_view.h view/survey/search_response_view.cpp
)
