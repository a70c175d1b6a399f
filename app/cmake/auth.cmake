# The account pages: sign-in, sign-up, the e-mail code check, the password reminder and the
# personal information of a new account, with the checks of the account forms.
target_sources(App PRIVATE
  model/auth/validauth.h model/auth/validauth.cpp
  model/function/file_picking.h model/function/file_picking.cpp
  control/auth/photo_pick.h control/auth/photo_pick.cpp
  control/auth/auth_requests.h control/auth/auth_requests.cpp
  control/auth/signincon.h control/auth/signincon.cpp
  control/auth/signupcon.h control/auth/signupcon.cpp
  control/auth/otpcon.h control/auth/otpcon.cpp
  control/auth/sendpasswordcon.h control/auth/sendpasswordcon.cpp
  control/auth/updateinfocon.h control/auth/updateinfocon.cpp
  view/auth/account_fields.h view/auth/account_fields.cpp
  view/auth/auth_picture.h view/auth/auth_picture.cpp
  view/auth/signin.h view/auth/signin.cpp
  view/auth/newsignup.h view/auth/newsignup.cpp
  view/auth/otpview.h view/auth/otpview.cpp
  view/auth/sendpasswordview.h view/auth/sendpasswordview.cpp
  view/auth/updateinfoview.h view/auth/updateinfoview.cpp
)
