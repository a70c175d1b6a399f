#include "control/feedback/feedback_view_con.h"

#include "app_host.h"
#include "control/feedback/feedback_requests.h"
#include "model/function/snackexception.h"

#include "platform/tasks/long_lists.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"

#include <algorithm>
#include <functional>
#include <utility>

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
  // Read through the list as it is: the card list shares it, and a write would copy it whole.
  const auto indexIn = [feedbackId](const QList<FeedbackModel>& list) -> qsizetype {
    const auto found = std::find_if(list.cbegin(), list.cend(), [feedbackId](const FeedbackModel& feedback) {
      return feedback.feedback_id == feedbackId;
    });
    return found == list.cend() ? -1 : found - list.cbegin();
  };
  const qsizetype known = indexIn(self->feedbacks);
  const bool liked = known >= 0 && self->feedbacks.at(known).isLikedByUser(self->userName);
  const ApiRequest request =
      feedback_requests::toggleLike(liked ? QStringLiteral("-1") : QStringLiteral("1"), key, self->userName);
  const Outcome outcome = co_await post(host, request);
  if (!self) co_return;
  if (outcome == Outcome::done) {
    const QString userName = self->userName;
    const auto toggle = [userName, liked](FeedbackModel& feedback) {
      feedback.feedback_like = feedback.feedback_like.value_or(0) + (liked ? -1 : 1);
      feedback.feedback_like_by =
          toggledLikers(feedback.feedback_like_by.value_or(QString()), userName, liked);
    };
    // The list may have been fetched again meanwhile: the post is looked up anew.
    while (self->feedbacks.size() >= platform::kLongListRows) {
      const qsizetype index = indexIn(self->feedbacks);
      if (index < 0) break;
      // A long board is copied for the edit on a worker (the card list keeps the one it shows), and
      // the edited copy takes its place; when another list came meanwhile (a reload, another like)
      // the edit is made again on that one.
      const QList<FeedbackModel> before = self->feedbacks;
      std::function<QList<FeedbackModel>()> edit = [list = before, index, toggle]() mutable {
        toggle(list[index]);
        return list;
      };
      QList<FeedbackModel> edited = co_await platform::onWorker(std::move(edit));
      if (self && self->feedbacks.constData() == before.constData()) {
        platform::releaseInBackground(std::exchange(self->feedbacks, std::move(edited)));
        break;
      }
      platform::releaseInBackground(std::move(edited));
      if (!self) co_return;
    }
    if (self->feedbacks.size() < platform::kLongListRows) {
      const qsizetype index = indexIn(self->feedbacks);
      if (index >= 0) toggle(self->feedbacks[index]);
    }
  } else if (outcome == Outcome::refused && host) {
    snackException(*host, QStringLiteral("Failed to like feedback, Please try again later"));
  }
  // However the like ended, the post shows its button again.
  self->likeMarks.remove(key);
  self->update();
}
