# The session: the app-wide service holding the stores, the session facade over the preferences
# (its keys, their readers and writers), the user row and the session's calls of the backend.
target_sources(App PRIVATE
  control/myservice/session_keys.h
  control/myservice/session.h control/myservice/session.cpp
  control/myservice/session_row.h control/myservice/session_row.cpp
  control/myservice/session_requests.h control/myservice/session_requests.cpp
  control/myservice/my_service.h control/myservice/my_service.cpp
)
