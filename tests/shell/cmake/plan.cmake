# The weekly plans: their grids, the zone list that leads to them, the own plans and their forms.
velmora_add_test(tst_weekly_plans SOURCES tst_weekly_plans.cpp)
velmora_add_test(tst_weekly_plan_forms SOURCES tst_weekly_plan_forms.cpp)
velmora_add_test(tst_calendar_plans SOURCES tst_calendar_plans.cpp)
