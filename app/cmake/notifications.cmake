# Notifications: the pulled list and its page, the reminders of the local-notification channel,
# the push topics of the session and the senders that post to a topic.
target_sources(App PRIVATE
  model/class/notifications_model.h model/class/notifications_model.cpp
  control/notification/notification_requests.h control/notification/notification_requests.cpp
  control/notification/notification_service.h control/notification/notification_service.cpp
  control/notification/push_messaging.h control/notification/push_messaging.cpp
  control/notification/notification_con.h control/notification/notification_con.cpp
  model/function/send_notification_class.h model/function/send_notification_class.cpp
  model/function/subscribe_to_topic.h model/function/subscribe_to_topic.cpp
  view/notification/notification_page_view.h view/notification/notification_page_view.cpp
)
