# The MSL hub, its activities, the MSL doctor cache and the pickers of the MSL forms.
velmora_add_test(tst_msl_activities SOURCES tst_msl_activities.cpp)
velmora_add_test(tst_msl_pickers SOURCES tst_msl_pickers.cpp)
velmora_add_test(tst_msl_assessments SOURCES tst_msl_assessments.cpp)
velmora_add_test(tst_msl_field_reports SOURCES tst_msl_field_reports.cpp)
velmora_add_test(tst_msl_trainings SOURCES tst_msl_trainings.cpp)
