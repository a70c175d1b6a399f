# The daily visit report.
velmora_add_test(tst_report_form SOURCES tst_report_form.cpp)
velmora_add_test(tst_report_submit SOURCES tst_report_submit.cpp)
