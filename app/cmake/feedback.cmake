# The feedback board: every post with its likes, the user's own posts with edit and delete, and the
# form with its picture attachment combined into a PDF.
target_sources(App PRIVATE
  model/class/feedback_model.h model/class/feedback_model.cpp
  control/feedback/feedback_requests.h control/feedback/feedback_requests.cpp
  control/feedback/feedback_list_con.h control/feedback/feedback_list_con.cpp
  control/feedback/feedback_view_con.h control/feedback/feedback_view_con.cpp
  control/feedback/feedback_user_view_con.h control/feedback/feedback_user_view_con.cpp
  control/feedback/feedback_form_con.h control/feedback/feedback_form_con.cpp
  view/feedback/feedback_widget.h view/feedback/feedback_widget.cpp
  view/feedback/feedback_card.h view/feedback/feedback_card.cpp
  view/feedback/feedback_list_page.h view/feedback/feedback_list_page.cpp
  view/feedback/feedback_view.h view/feedback/feedback_view.cpp
  view/feedback/feedback_user_view.h view/feedback/feedback_user_view.cpp
  view/feedback/feedback_start.h view/feedback/feedback_start.cpp
  view/feedback/feedback_form.h view/feedback/feedback_form.cpp
)
