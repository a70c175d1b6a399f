# The counting behind the report analyses.
velmora_add_test(tst_visit_counting SOURCES tst_visit_counting.cpp)
