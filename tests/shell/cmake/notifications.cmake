# Notifications.
velmora_add_test(tst_notifications SOURCES tst_notifications.cpp)
# Its tables of 30,000 stored notifications take minutes on a machine whose every core is busy.
set_tests_properties(tst_notifications PROPERTIES TIMEOUT 1200)
