#pragma once

#include "control/feedback/feedback_list_con.h"

// "/FeedbackView": every post of the board, which every user likes or unlikes. Likes are kept by
// user name: the post lists the names of its likers.
//
// A like (toggleLike) marks its post while it runs, whatever way it ends; the card shows the new
// count and thumb at once, without fetching the list again.
class FeedbackViewCon : public FeedbackListCon {
  Q_OBJECT
 public:
  explicit FeedbackViewCon(AppHost& host, QObject* parent = nullptr);

  QSet<QString> likeMarks;  // the ids, as decimal text, of the posts whose like request runs

  // Likes the post `feedbackId`, or unlikes it when the user likes it already.
  QCoro::Task<> toggleLike(qint64 feedbackId);

  // The like list after `userName` unlikes (the first entry of that name goes) or likes (the name is
  // appended); an empty list has no names.
  static QString toggledLikers(const QString& likers, const QString& userName, bool liked);

 protected:
  ApiRequest listRequest() const override;

 private:
  static QCoro::Task<> like(QPointer<FeedbackViewCon> self, qint64 feedbackId);
};
