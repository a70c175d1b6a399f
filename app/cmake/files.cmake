# The files the application makes and the ones the user gives it: its private temporary folder,
# the file picker, opening a file with the desktop.
target_sources(App PRIVATE
  model/function/app_files.h model/function/app_files.cpp
)
