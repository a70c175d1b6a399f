# The session: the app-wide service holding the preferences store, its keys and their readers.
target_sources(App PRIVATE
  control/myservice/session_keys.h
  control/myservice/session.h control/myservice/session.cpp
  control/myservice/session_row.h control/myservice/session_row.cpp
  control/myservice/my_service.h control/myservice/my_service.cpp
)
