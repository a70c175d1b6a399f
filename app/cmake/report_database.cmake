# The report database: one user's reports by month with the late entries marked, the zone and user
# lists that lead to it (also the zone and user pickers of other features), their records and
# requests.
target_sources(App PRIVATE
  model/class/user_model.h model/class/user_model.cpp
  model/function/report_texts.h model/function/report_texts.cpp
  model/design/survey_design_list.h model/design/survey_design_list.cpp
  model/design/row_popup_menu.h model/design/row_popup_menu.cpp
  control/report/database_requests.h control/report/database_requests.cpp
  control/report/databaseadmincon.h control/report/databaseadmincon.cpp
  control/report/analysis_by_zone_con.h control/report/analysis_by_zone_con.cpp
  control/report/database_by_date_table.h control/report/database_by_date_table.cpp
  control/report/mrdailyreportbydatecon.h control/report/mrdailyreportbydatecon.cpp
  model/name_zone_widget/name_widget.h model/name_zone_widget/name_widget.cpp
  model/name_zone_widget/zone_widget.h model/name_zone_widget/zone_widget.cpp
  view/report/database_details_view.h view/report/database_details_view.cpp
  view/report/database_by_name_view.h view/report/database_by_name_view.cpp
  view/report/database_by_zone_view.h view/report/database_by_zone_view.cpp
)
