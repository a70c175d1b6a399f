# The account pages, and the code-entry field the e-mail code check is typed into.
velmora_add_test(tst_signin SOURCES tst_signin.cpp)
velmora_add_test(tst_code_field SOURCES tst_code_field.cpp)
velmora_add_test(tst_signup SOURCES tst_signup.cpp account_screen.h)
velmora_add_test(tst_otp SOURCES tst_otp.cpp account_screen.h)
velmora_add_test(tst_send_password SOURCES tst_send_password.cpp account_screen.h)
velmora_add_test(tst_update_info SOURCES tst_update_info.cpp account_screen.h)
