# A first session through the demo backend, and the way in of its new accounts.
velmora_add_test(tst_demo_walkthrough SOURCES tst_demo_walkthrough.cpp LIBS VelmoraDemo)
velmora_add_test(tst_demo_way_in SOURCES tst_demo_way_in.cpp LIBS VelmoraDemo)
