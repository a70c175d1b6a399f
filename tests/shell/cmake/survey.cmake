# The doctor database: browsing, the doctor grid, the add and update forms.
velmora_add_test(tst_survey SOURCES tst_survey.cpp)
velmora_add_test(tst_survey_search SOURCES tst_survey_search.cpp)
