# The request layer, the probe, network time and the fakes they are tested against.
velmora_add_test(tst_fake_backend SOURCES tst_fake_backend.cpp)
velmora_add_test(tst_network_time SOURCES tst_network_time.cpp)
velmora_add_test(tst_request_layer SOURCES tst_request_layer.cpp)
velmora_add_test(tst_probe_slow SLOW SOURCES tst_probe_slow.cpp)
