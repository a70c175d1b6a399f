# The vacation requests and their two-step decision.
velmora_add_test(tst_vacations SOURCES tst_vacations.cpp)
