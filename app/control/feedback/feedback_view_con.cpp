#include "control/feedback/feedback_view_con.h"

#include "app_host.h"
#include "control/feedback/feedback_requests.h"
#include "model/function/snackexception.h"

#include <algorithm>

FeedbackViewCon::FeedbackViewCon(AppHost& host, QObject* parent) : FeedbackListCon(host, parent) {}

ApiRequest FeedbackViewCon::listRequest() const { return feedback_requests::allPosts(userID); }

QString FeedbackViewCon::toggledLikers(const QString& likers, const QString& userName, bool liked) {
  QStringList names = likers.isEmpty() ? QStringList() : likers.split(u',');
  if (liked)
    names.removeOne(userName);
  else
    names.append(userName);
  return names.join(u',');
}

QCoro::Task<> FeedbackViewCon::toggleLike(qint64 feedbackId) {
  return like(QPointer<FeedbackViewCon>(this), feedbackId);
}

QCoro::Task<> FeedbackViewCon::like(QPointer<FeedbackViewCon> self, qint64 feedbackId) {
  const QString key = QString::number(feedbackId);
  // The indicator takes the button's place while the mark is set: one request per post at a time.
  if (!self || self->likeMarks.contains(key)) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->likeMarks.insert(key);
  self->update();
  const auto find = [&self, feedbackId]() -> FeedbackModel* {
    for (FeedbackModel& feedback : self->feedbacks)
      if (feedback.feedback_id == feedbackId) return &feedback;
    return nullptr;
  };
  // Read through the list as it is: the card list shares it, and a write would copy it whole.
  const QList<FeedbackModel>& shown = self->feedbacks;
  const auto known = std::find_if(shown.cbegin(), shown.cend(), [feedbackId](const FeedbackModel& feedback) {
    return feedback.feedback_id == feedbackId;
  });
  const bool liked = known != shown.cend() && known->isLikedByUser(self->userName);
  const ApiRequest request =
      feedback_requests::toggleLike(liked ? QStringLiteral("-1") : QStringLiteral("1"), key, self->userName);
  const Outcome outcome = co_await post(host, request);
  if (!self) co_return;
  if (outcome == Outcome::done) {
    // The list may have been fetched again meanwhile: the post is looked up anew.
    if (FeedbackModel* feedback = find()) {
      feedback->feedback_like = feedback->feedback_like.value_or(0) + (liked ? -1 : 1);
      feedback->feedback_like_by =
          toggledLikers(feedback->feedback_like_by.value_or(QString()), self->userName, liked);
    }
  } else if (outcome == Outcome::refused && host) {
    snackException(*host, QStringLiteral("Failed to like feedback, Please try again later"));
  }
  // However the like ended, the post shows its button again.
  self->likeMarks.remove(key);
  self->update();
}
