# The splash page.
velmora_add_test(tst_splash SOURCES tst_splash.cpp)
