#pragma once

#include "view/feedback/feedback_list_page.h"

class FeedbackUserViewCon;
namespace platform {
class PageContext;
}

// "/FeedbackUserView", the tab "My Feedback": the user's own posts. Under each card "Delete" (after
// a question), "Edit" (the form with the post) and the like count, whose thumb is filled when
// anybody likes the post and which lists the likers.
//
// Object names: "feedbackUserView", "deleteFeedback", "editFeedback", "likeButton" (+ those of the
// list).
class FeedbackUserView : public FeedbackListPage {
  Q_OBJECT
 public:
  FeedbackUserView(AppHost& host, FeedbackUserViewCon* controller);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 protected:
  QWidget* footer(const FeedbackModel& feedback) override;

 private:
  QPointer<FeedbackUserViewCon> m_controller;
};
