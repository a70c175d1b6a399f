# The home screen and its Settings tab.
velmora_add_test(tst_home SOURCES tst_home.cpp)
velmora_add_test(tst_settings SOURCES tst_settings.cpp LIBS VelmoraPlugins)
