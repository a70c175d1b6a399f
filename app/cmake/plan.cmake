# Calendar plans (the Plan screen with its two tabs over the month calendar) and weekly plans: the grids of a zone's, the own zone's and the team's plans, the zone list that
# leads to a zone's, the user's own plans with their forms, and the weekly-plan menu.
target_sources(App PRIVATE
  model/class/strict_json.h model/class/strict_json.cpp
  model/class/plan_model.h model/class/plan_model.cpp
  control/plan/plan_requests.h control/plan/plan_requests.cpp
  control/plan/plan_data_table.h control/plan/plan_data_table.cpp
  control/plan/plan_grid_con.h control/plan/plan_grid_con.cpp
  view/plan/plan_banner.h view/plan/plan_banner.cpp
  view/plan/plan_grid_page.h view/plan/plan_grid_page.cpp
  view/plan/plan_by_zone_view.h view/plan/plan_by_zone_view.cpp
  view/plan/plan_super_view.h view/plan/plan_super_view.cpp
  view/plan/plan_admin_view.h view/plan/plan_admin_view.cpp
  view/plan/plan_team_view.h view/plan/plan_team_view.cpp
  control/plan/plan_user_view_con.h control/plan/plan_user_view_con.cpp
  control/plan/plan_form_con.h control/plan/plan_form_con.cpp
  view/plan/plan_user_view.h view/plan/plan_user_view.cpp
  view/plan/plan_form_page.h view/plan/plan_form_page.cpp
  view/plan/plan_start_view.h view/plan/plan_start_view.cpp
  control/plan/plan_data_source.h control/plan/plan_data_source.cpp
  control/plan/new_plan_con.h control/plan/new_plan_con.cpp
  view/plan/plan_calendar_page.h view/plan/plan_calendar_page.cpp
  view/plan/plan_start_view2.h view/plan/plan_start_view2.cpp
)
