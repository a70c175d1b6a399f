# The product catalogue.
velmora_add_test(tst_items SOURCES tst_items.cpp users_screen.h)
