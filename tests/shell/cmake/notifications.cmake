# Notifications.
velmora_add_test(tst_notifications SOURCES tst_notifications.cpp)
