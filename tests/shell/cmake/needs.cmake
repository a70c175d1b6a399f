# The help requests of both sides, and the route table.
velmora_add_test(tst_needs SOURCES tst_needs.cpp)
velmora_add_test(tst_routes SOURCES tst_routes.cpp)
velmora_add_test(tst_demo_needs SOURCES tst_demo_needs.cpp LIBS VelmoraDemo)
