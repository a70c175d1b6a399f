# The weekly plans: their grids and the zone list that leads to them.
velmora_add_test(tst_weekly_plans SOURCES tst_weekly_plans.cpp)
