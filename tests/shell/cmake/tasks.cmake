# Tasks and notes kept on the device.
velmora_add_test(tst_notes SOURCES tst_notes.cpp)
velmora_add_test(tst_tasks SOURCES tst_tasks.cpp LIBS VelmoraPlugins)
