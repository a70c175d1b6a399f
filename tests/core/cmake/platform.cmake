# Engine and platform: channels, registry, box store (with a crash mid-write), preferences.
velmora_add_test(tst_channels SOURCES tst_channels.cpp)
velmora_add_test(tst_registry SOURCES tst_registry.cpp)
velmora_add_test(tst_box_store SOURCES tst_box_store.cpp LIBS PkgConfig::SQLITE3)
velmora_add_test(tst_box_background SOURCES tst_box_background.cpp)
add_executable(box_crash_child box_crash_child.cpp)
target_link_libraries(box_crash_child PRIVATE App)
velmora_add_test(tst_box_crash SOURCES tst_box_crash.cpp)
add_dependencies(tst_box_crash box_crash_child)
velmora_add_test(tst_preferences SOURCES tst_preferences.cpp)
# Freed memory goes back to the system once the user leaves the program alone.
velmora_add_test(tst_freed_memory SOURCES tst_freed_memory.cpp)
