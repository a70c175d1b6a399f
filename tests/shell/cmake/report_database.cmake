# The report database: one user's month, and the zone and user lists that lead to it.
velmora_add_test(tst_report_database SOURCES tst_report_database.cpp)
velmora_add_test(tst_report_lists SOURCES tst_report_lists.cpp)
