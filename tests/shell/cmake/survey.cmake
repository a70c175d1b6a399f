# The doctor database: browsing, the doctor grid, the add and update forms.
velmora_add_test(tst_survey SOURCES tst_survey.cpp)
velmora_add_test(tst_survey_search SOURCES tst_survey_search.cpp)
# The no-result picture on a screen of twice the density.
add_test(NAME tst_survey_search_2x COMMAND tst_survey_search noResult)
set_tests_properties(tst_survey_search_2x PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_LOGGING_RULES=velmora.*.debug=false"
  TIMEOUT 300)
