# The home screen with its Home and Settings tabs.
target_sources(App PRIVATE
  control/homepage/home_requests.h control/homepage/home_requests.cpp
  control/homepage/home_tiles.h control/homepage/home_tiles.cpp
  control/homepage/homepagecon.h control/homepage/homepagecon.cpp
  view/homepage/homepage.h view/homepage/homepage.cpp
  view/homepage/homepages.h view/homepage/homepages.cpp
  view/homepage/morepage.h view/homepage/morepage.cpp
)
