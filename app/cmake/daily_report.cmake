# The daily visit report: its record, the form with its controller, and the submission.
target_sources(App PRIVATE
  model/class/daily_report_model.h model/class/daily_report_model.cpp
  control/report/report_requests.h control/report/report_requests.cpp
  control/report/dailyreport_form_con.h control/report/dailyreport_form_con.cpp
  control/report/dailyreport_submit.cpp
  view/report/dailyreportform.h view/report/dailyreportform.cpp
)
