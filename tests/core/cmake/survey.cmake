# The doctor database: its records, its requests and the doctor cache's patch in place.
velmora_add_test(tst_survey_model SOURCES tst_survey_model.cpp)
velmora_add_test(tst_demo_survey SOURCES tst_demo_survey.cpp LIBS VelmoraDemo)
