# A first session through the demo backend.
velmora_add_test(tst_demo_walkthrough SOURCES tst_demo_walkthrough.cpp LIBS VelmoraDemo)
