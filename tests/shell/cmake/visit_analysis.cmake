# The doctor visit analysis and the visit statistics on screen.
velmora_add_test(tst_visit_analysis SOURCES tst_visit_analysis.cpp)
