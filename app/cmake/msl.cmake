# Medical science liaison work: the MSL hub, the activities (list and form), the pattern the MSL
# record lists and forms share, the assessments of representatives,
# the field reports, the trainings, and the pickers of the MSL forms with their doctor cache.
target_sources(App PRIVATE
  model/class/activity_model.h model/class/activity_model.cpp
  control/msl/msl_requests.h control/msl/msl_requests.cpp
  control/msl/msl_visibility.h control/msl/msl_visibility.cpp
  control/msl/msl_list_con.h control/msl/msl_list_con.cpp
  control/msl/msl_form_send.h control/msl/msl_form_send.cpp
  control/msl/activity_details_con.h control/msl/activity_details_con.cpp
  control/msl/activity_form_con.h control/msl/activity_form_con.cpp
  control/msl/msl_doctor_cache.h control/msl/msl_doctor_cache.cpp
  control/msl/lookup_picker.h control/msl/lookup_picker.cpp
  control/msl/user_picker.h control/msl/user_picker.cpp
  control/msl/product_picker.h control/msl/product_picker.cpp
  model/msl/msl_dashboard_design.h model/msl/msl_dashboard_design.cpp
  view/msl/msl_dashboard.h view/msl/msl_dashboard.cpp
  view/msl/activity_details_view.h view/msl/activity_details_view.cpp
  view/msl/activity_form_view.h view/msl/activity_form_view.cpp
  view/msl/msl_pickers.h view/msl/msl_pickers.cpp
  view/msl/msl_doctor_field.h view/msl/msl_doctor_field.cpp
  view/msl/msl_row_menu.h view/msl/msl_row_menu.cpp
  view/msl/msl_group_choice.h view/msl/msl_group_choice.cpp
  model/class/msl_row_fields.h model/class/msl_row_fields.cpp
  model/class/quartile_details_model.h model/class/quartile_details_model.cpp
  control/msl/assessment_details_con.h control/msl/assessment_details_con.cpp
  control/msl/assessment_form_con.h control/msl/assessment_form_con.cpp
  view/msl/assessment_details_view.h view/msl/assessment_details_view.cpp
  view/msl/assessment_form_view.h view/msl/assessment_form_view.cpp
  model/function/whole_number.h model/function/whole_number.cpp
  model/class/field_model.h model/class/field_model.cpp
  control/msl/field_by_name_con.h control/msl/field_by_name_con.cpp
  control/msl/field_details_con.h control/msl/field_details_con.cpp
  control/msl/field_report_form_con.h control/msl/field_report_form_con.cpp
  view/msl/field_by_name_view.h view/msl/field_by_name_view.cpp
  view/msl/field_details_view.h view/msl/field_details_view.cpp
  view/msl/field_report_form_view.h view/msl/field_report_form_view.cpp
  model/class/training_data_model.h model/class/training_data_model.cpp
  model/msl/training_summary.h model/msl/training_summary.cpp
  control/msl/training_data_con.h control/msl/training_data_con.cpp
  control/msl/view_training_details_con.h control/msl/view_training_details_con.cpp
  control/msl/training_more_details_con.h control/msl/training_more_details_con.cpp
  control/msl/training_form_con.h control/msl/training_form_con.cpp
  view/msl/training_data_view.h view/msl/training_data_view.cpp
  view/msl/view_training_details_view.h view/msl/view_training_details_view.cpp
  view/msl/view_training_more_details_view.h view/msl/view_training_more_details_view.cpp
  view/msl/msl_training_form_view.h view/msl/msl_training_form_view.cpp
)
