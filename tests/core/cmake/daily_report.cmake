# The daily visit report.
velmora_add_test(tst_daily_report_model SOURCES tst_daily_report_model.cpp)
