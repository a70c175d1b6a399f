#pragma once

#include "view/feedback/feedback_list_page.h"

class FeedbackViewCon;
namespace platform {
class PageContext;
}

// "/FeedbackView", the tab "Feedback": every post of the board. Under each card the like button
// (the count and the thumb, filled when the user likes the post), replaced by a waiting indicator
// while its like runs, and, when somebody likes the post, the button that lists the likers.
//
// Object names: "feedbackView", "likeButton", "likeBusy", "likedByButton" (+ those of the list).
class FeedbackView : public FeedbackListPage {
  Q_OBJECT
 public:
  FeedbackView(AppHost& host, FeedbackViewCon* controller);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 protected:
  QWidget* footer(const FeedbackModel& feedback) override;
  QString footerKey(const FeedbackModel& feedback) const override;

 private:
  QPointer<FeedbackViewCon> m_controller;
};
