# The colleague directory and card, the own profile with the account deletion, the profile edit.
velmora_add_test(tst_family SOURCES tst_family.cpp users_screen.h)
velmora_add_test(tst_profile SOURCES tst_profile.cpp users_screen.h)
velmora_add_test(tst_profile_edit SOURCES tst_profile_edit.cpp account_screen.h)
velmora_add_test(tst_demo_users SOURCES tst_demo_users.cpp LIBS VelmoraDemo)
