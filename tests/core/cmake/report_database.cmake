# The report database's grid rows and their late-entry colouring.
velmora_add_test(tst_report_grid SOURCES tst_report_grid.cpp)
# The demo backend's report database and analyses.
velmora_add_test(tst_demo_report_database SOURCES tst_demo_report_database.cpp LIBS VelmoraDemo)
velmora_add_test(tst_user_model SOURCES tst_user_model.cpp)
