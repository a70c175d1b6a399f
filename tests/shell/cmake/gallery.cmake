# The gallery of product material.
velmora_add_test(tst_gallery SOURCES tst_gallery.cpp)
velmora_add_test(tst_demo_gallery SOURCES tst_demo_gallery.cpp LIBS VelmoraDemo)
