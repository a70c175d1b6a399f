# Tasks and notes kept on the device.
velmora_add_test(tst_notes SOURCES tst_notes.cpp)
