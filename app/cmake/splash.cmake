# The splash page and the start-up checks it runs.
target_sources(App PRIVATE
  model/function/initialize_check.h model/function/initialize_check.cpp
  splash_screen.h splash_screen.cpp
  first_pages_warmup.h first_pages_warmup.cpp
)
