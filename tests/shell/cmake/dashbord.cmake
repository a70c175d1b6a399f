# Users management: the firm-wide and the zone screens.
velmora_add_test(tst_users_management SOURCES tst_users_management.cpp users_screen.h)
