# Engine and platform: channels, registry, box store (with a crash mid-write), preferences.
velmora_add_test(tst_channels SOURCES tst_channels.cpp)
velmora_add_test(tst_registry SOURCES tst_registry.cpp)
velmora_add_test(tst_box_store SOURCES tst_box_store.cpp LIBS PkgConfig::SQLITE3)
add_executable(box_crash_child box_crash_child.cpp)
target_link_libraries(box_crash_child PRIVATE App)
velmora_add_test(tst_box_crash SOURCES tst_box_crash.cpp)
add_dependencies(tst_box_crash box_crash_child)
velmora_add_test(tst_preferences SOURCES tst_preferences.cpp)
