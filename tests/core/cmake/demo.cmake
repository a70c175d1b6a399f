# The demo backend.
velmora_add_test(tst_demo_backend SOURCES tst_demo_backend.cpp LIBS VelmoraDemo)
add_dependencies(tst_demo_backend velmora-demo-backend)
target_compile_definitions(tst_demo_backend PRIVATE VELMORA_DEMO_PORT_FOR_TESTS=${VELMORA_DEMO_PORT})
