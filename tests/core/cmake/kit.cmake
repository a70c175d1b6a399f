# Forms: validators and option tables.
velmora_add_test(tst_validators SOURCES tst_validators.cpp)
velmora_add_test(tst_applist SOURCES tst_applist.cpp)
