# The application's start and root: the entry point and the host it runs in, the build-time
# settings, the root with its route table and initial bindings, and the pictures of the pages.
target_sources(App PRIVATE
  main.h main.cpp
  app_host.h app_host.cpp
  config/app_config.h config/app_config.cpp
  my_app.h my_app.cpp
  routes.h routes.cpp
  control/mybindig/my_bindings.h control/mybindig/my_bindings.cpp
  assets.qrc
)
