# The About page.
target_sources(App PRIVATE
  view/about/aboutnew.h view/about/aboutnew.cpp
)
