/*
 * Supplies the footers for the board on which the user likes posts. The controller's likeMarks
 * holds the ids whose like is running; footerKey() turns that into key text and footer() into a
 * waiting indicator, so the two must test the same condition. A press starts toggleLike(), and the
 * controller's next update makes the base page ask for the keys again.
 */
#include "view/feedback/feedback_view.h"

#include "app_host.h"
#include "control/feedback/feedback_view_con.h"
#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/theme/apptheme.h"
#include "view/feedback/feedback_card.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"

#include <QHBoxLayout>
#include <QToolButton>

QWidget* FeedbackView::build(AppHost& host, platform::PageContext& context) {
  return new FeedbackView(host, pageController<FeedbackViewCon>(host, context));
}

FeedbackView::FeedbackView(AppHost& host, FeedbackViewCon* controller)
    : FeedbackListPage(host, controller, QStringLiteral("feedbackView")), m_controller(controller) {
  // Runs once m_controller is set, since footer() and footerKey() both read it.
  start();
}

QString FeedbackView::footerKey(const FeedbackModel& feedback) const {
  if (!m_controller) return QString();
  return m_controller->likeMarks.contains(feedback.idText()) ? QStringLiteral("liking") : QString();
}

QWidget* FeedbackView::footer(const FeedbackModel& feedback) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  const QString likers = feedback.feedback_like_by.value_or(QString());
  if (!likers.isEmpty()) {
    QToolButton* info = iconButton(AppIcons::kInfo, 22, palette().color(QPalette::WindowText),
                                   QStringLiteral("likedByButton"), QStringLiteral("Liked By"));
    const QPointer<AppHost> host(&m_host);
    // The button is also the connection's context, so the connection ends with it.
    connect(info, &QToolButton::clicked, info, [host, likers] {
      if (host) feedback_card::showLikedBy(*host, likers);
    });
    row->addWidget(info);
  }
  // Returning here leaves the card without a like button, so a second press can't start while the
  // first runs.
  if (m_controller && m_controller->likeMarks.contains(feedback.idText())) {
    row->addWidget(feedback_card::busy(QStringLiteral("likeBusy")));
    return box;
  }
  const QPointer<FeedbackViewCon> controller(m_controller);
  // A post without an id still shows its count, but a press does nothing.
  const std::optional<qint64> id = feedback.feedback_id;
  const bool liked = m_controller && feedback.isLikedByUser(m_controller->userName);
  row->addWidget(feedback_card::likeButton(feedback, liked, [controller, id] {
    if (controller && id) platform::spawn("liking a feedback", controller->toggleLike(*id));
  }));
  return box;
}
