# Boxes: the reference lists' loaders.
velmora_add_test(tst_lookup_caches SOURCES tst_lookup_caches.cpp)
