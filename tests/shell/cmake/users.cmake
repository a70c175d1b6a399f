# The colleague directory and card, the own profile with the account deletion, the profile edit.
velmora_add_test(tst_family SOURCES tst_family.cpp users_screen.h)
