# The account pages: sign-in, with the checks of the account forms.
target_sources(App PRIVATE
  model/auth/validauth.h model/auth/validauth.cpp
  control/auth/auth_requests.h control/auth/auth_requests.cpp
  control/auth/signincon.h control/auth/signincon.cpp
  view/auth/signin.h view/auth/signin.cpp
)
