# The report database's grid rows and their late-entry colouring.
velmora_add_test(tst_report_grid SOURCES tst_report_grid.cpp)
