# The gallery of product material.
velmora_add_test(tst_gallery SOURCES tst_gallery.cpp)
