# The request layer: a request's state and result, the application's exception and the text form
# of the backend's values, the helpers over the gateway and the transfers with progress, the probe,
# network time, and how a failure reaches the user.
target_sources(App PRIVATE
  model/class/statusrequest.h model/class/statusrequest.cpp
  model/class/request_result.h
  model/class/app_exception.h model/class/app_exception.cpp
  model/class/json_text.h model/class/json_text.cpp
  model/class/ordered_fields.h
  model/class/shared_texts.h
  control/crud/reply_reading.h control/crud/reply_reading.cpp
  control/crud/api_request.h
  control/crud/crud.h control/crud/crud.cpp
  control/crud_progress/crud_progress.h control/crud_progress/crud_progress.cpp
  model/function/checknet.h model/function/checknet.cpp
  model/function/timezone.h model/function/timezone.cpp
  model/function/noinernet.h model/function/noinernet.cpp
  model/function/snackexception.h model/function/snackexception.cpp
)
