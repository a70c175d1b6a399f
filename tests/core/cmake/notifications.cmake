# Notifications: reminders and push topics.
velmora_add_test(tst_reminders SOURCES tst_reminders.cpp LIBS VelmoraPlugins)
velmora_add_test(tst_topics SOURCES tst_topics.cpp)
