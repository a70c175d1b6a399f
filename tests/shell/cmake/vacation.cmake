# The vacation requests, their two-step decision and the request form.
velmora_add_test(tst_vacations SOURCES tst_vacations.cpp)
velmora_add_test(tst_vacation_form SOURCES tst_vacation_form.cpp)
