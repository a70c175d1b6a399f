# The analyses of the daily reports: one doctor's visits, one user's visit statistics with the
# lists that lead to them, and the counting they share.
target_sources(App PRIVATE
  model/function/visit_counting.h model/function/visit_counting.cpp
  control/chart/chart_requests.h control/chart/chart_requests.cpp
  control/chart/dr_analysis_con.h control/chart/dr_analysis_con.cpp
  control/chart/analysis_details_con.h control/chart/analysis_details_con.cpp
  view/chart/chart_sections.h view/chart/chart_sections.cpp
  view/chart/dr_analysis_view.h view/chart/dr_analysis_view.cpp
  view/chart/analysis_details_view.h view/chart/analysis_details_view.cpp
  view/chart/analysis_by_zone_view.h view/chart/analysis_by_zone_view.cpp
  view/chart/analysis_by_name.h view/chart/analysis_by_name.cpp
)
