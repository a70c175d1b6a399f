#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class NestedNavigator;
class PageContext;
}  // namespace platform

// "/FeedbackStart", "Feedback": the board in two tabs, "Feedback" (every post) and "My Feedback"
// (the user's own), whose pages ("/FeedbackView", "/FeedbackUserView") open in a navigator of its
// own (id 1); every tap pushes a new page there, and the pages of one list share its controller
// until the board is left. Its buttons and the back gesture go to "/home".
//
// Object names: "feedbackStart", "feedbackTabAll", "feedbackTabOwn", "nestedNavigator".
class FeedbackStart : public QWidget {
  Q_OBJECT
 public:
  FeedbackStart(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  platform::NestedNavigator* navigator() const { return m_navigator; }

 private:
  platform::NestedNavigator* m_navigator = nullptr;
};
