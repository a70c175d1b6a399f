# The program's start.
velmora_add_test(tst_startup SOURCES tst_startup.cpp)
add_dependencies(tst_startup Velmora)
