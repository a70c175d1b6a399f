# The account pages.
velmora_add_test(tst_signin SOURCES tst_signin.cpp)
