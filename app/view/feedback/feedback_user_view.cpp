/*
 * Gives the shared list page a footer for posts that can be managed: delete, edit and the like
 * count. build() obtains the controller for the page's context, and the constructor hands it to
 * the base and keeps its own typed pointer before starting the list. Deleting and editing go
 * through the controller, while the like count opens the list of likers.
 */
#include "view/feedback/feedback_user_view.h"

#include "app_host.h"
#include "control/feedback/feedback_user_view_con.h"
#include "model/design/buttons.h"
#include "model/theme/app_colors.h"
#include "view/feedback/feedback_card.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"

#include <QHBoxLayout>
#include <QPushButton>

QWidget* FeedbackUserView::build(AppHost& host, platform::PageContext& context) {
  return new FeedbackUserView(host, pageController<FeedbackUserViewCon>(host, context));
}

FeedbackUserView::FeedbackUserView(AppHost& host, FeedbackUserViewCon* controller)
    : FeedbackListPage(host, controller, QStringLiteral("feedbackUserView")), m_controller(controller) {
  // Has to come last, as the footers built from here on read m_controller.
  start();
}

QWidget* FeedbackUserView::footer(const FeedbackModel& feedback) {
  // The callbacks hold copies of this pointer and of the post, because the reference passed in
  // need not live until a click.
  const QPointer<FeedbackUserViewCon> controller(m_controller);
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 4, 0, 0);
  QPushButton* remove = CustomActionButton(
      [controller, feedback] {
        if (controller) controller->confirmDelete(feedback);
      },
      QStringLiteral("Delete"), AppColors::destructiveRed());
  remove->setObjectName(QStringLiteral("deleteFeedback"));
  QPushButton* edit = CustomActionButton(
      [controller, feedback] {
        if (controller)
          platform::spawn("editing a feedback",
                          controller->openForm(FeedbackUserViewCon::editArguments(feedback)));
      },
      QStringLiteral("Edit"), AppColors::accent());
  edit->setObjectName(QStringLiteral("editFeedback"));
  const QPointer<AppHost> host(&m_host);
  const QString likers = feedback.feedback_like_by.value_or(QString());
  // A like count that is unset or 0 gives the outlined thumb, 3 the filled one.
  QWidget* likes =
      feedback_card::likeButton(feedback, feedback.feedback_like.value_or(0) != 0, [host, likers] {
        if (host) feedback_card::showLikedBy(*host, likers);
      });
  // Four equal stretches share the spare width, so 80 spare pixels put 20 before, between and
  // after the buttons.
  row->addStretch(1);
  row->addWidget(remove);
  row->addStretch(1);
  row->addWidget(edit);
  row->addStretch(1);
  row->addWidget(likes);
  row->addStretch(1);
  return box;
}
