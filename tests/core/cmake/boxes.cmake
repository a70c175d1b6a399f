# Boxes: the reference lists' loaders, the doctor search over the cached doctors.
velmora_add_test(tst_lookup_caches SOURCES tst_lookup_caches.cpp)
velmora_add_test(tst_doctor_index SOURCES tst_doctor_index.cpp)
