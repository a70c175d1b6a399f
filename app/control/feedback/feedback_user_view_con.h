#pragma once

#include "control/feedback/feedback_list_con.h"

#include <QVariantMap>

// "/FeedbackUserView": the user's own posts, which the user edits and deletes. Nobody likes a post
// from here.
class FeedbackUserViewCon : public FeedbackListCon {
  Q_OBJECT
 public:
  explicit FeedbackUserViewCon(AppHost& host, QObject* parent = nullptr);

  // "Delete": asks "Are you sure to delete this feedback?"; "Yes" runs deleteFeedback.
  void confirmDelete(const FeedbackModel& feedback);
  // Deletes the post `feedbackId` with its stored attachment (`attachment`, "" for none). Deleted,
  // the list is fetched again and "The selection has been deleted" shows; refused, the list shows
  // again unchanged and the delete can be tried again.
  QCoro::Task<> deleteFeedback(QString feedbackId, QString attachment);
  // "Edit": the form's arguments for `feedback`.
  static QVariantMap editArguments(const FeedbackModel& feedback);

 protected:
  ApiRequest listRequest() const override;

 private:
  static QCoro::Task<> remove(QPointer<FeedbackUserViewCon> self, QString feedbackId, QString attachment);
};
