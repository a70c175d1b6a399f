/*
 * Shows the user's own feedback and lets them edit or delete it, on top of the loading done by the
 * base list. Deleting runs from a confirmation dialog to a coroutine that posts the request, then
 * empties the list and fetches it again on success. The dialog and the coroutine hold guarded
 * pointers, because the page can be closed before the user answers or the backend replies.
 */
#include "control/feedback/feedback_user_view_con.h"

#include "app_host.h"
#include "control/feedback/feedback_requests.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/page_actions.h"
#include "model/function/snackexception.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

FeedbackUserViewCon::FeedbackUserViewCon(AppHost& host, QObject* parent) : FeedbackListCon(host, parent) {}

// Relies on the base start hook, which stores the user's id before the first fetch.
ApiRequest FeedbackUserViewCon::listRequest() const { return feedback_requests::ownPosts(userID); }

QVariantMap FeedbackUserViewCon::editArguments(const FeedbackModel& feedback) {
  // These keys are the ones FeedbackFormCon::onInit reads, so both must change together. The flag
  // has to be a real boolean, or the form opens as a new post. Absent values become empty texts.
  return {{QStringLiteral("isEdit"), true},
          {QStringLiteral("feedbackID"),
           feedback.feedback_id ? QString::number(*feedback.feedback_id) : QString()},
          {QStringLiteral("categories"), feedback.feedback_categories.value_or(QString())},
          {QStringLiteral("message"), feedback.feedback_message.value_or(QString())},
          {QStringLiteral("attachment"), feedback.feedback_attachment.value_or(QString())}};
}

void FeedbackUserViewCon::confirmDelete(const FeedbackModel& feedback) {
  const QPointer<FeedbackUserViewCon> self(this);
  const QPointer<AppHost> host(&m_host);
  // Copied now, because the record belongs to a list that may be replaced or freed before the user
  // answers.
  const QString id = feedback.idText();
  const QString attachment = feedback.feedback_attachment.value_or(QString());
  DialogWithBtnOptions options;
  options.desc = QStringLiteral("Are you sure to delete this feedback?");
  dialogWithBtn(
      m_host, DialogKind::info, QStringLiteral("Attention !!"), QStringLiteral("Yes"),
      [self, id, attachment] {
        if (self) platform::spawn("deleting a feedback", self->deleteFeedback(id, attachment));
      },
      QStringLiteral("Cancel"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      },
      options);
}

QCoro::Task<> FeedbackUserViewCon::deleteFeedback(QString feedbackId, QString attachment) {
  return remove(QPointer<FeedbackUserViewCon>(this), std::move(feedbackId), std::move(attachment));
}

QCoro::Task<> FeedbackUserViewCon::remove(QPointer<FeedbackUserViewCon> self, QString feedbackId,
                                          QString attachment) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  // Shows the loading state while the delete is under way.
  self->update();
  const ApiRequest request = feedback_requests::remove(feedbackId, attachment);
  const Outcome outcome = co_await post(host, request);
  if (!self || !host) co_return;
  if (outcome == Outcome::done) {
    // Emptied before the new list is asked for, so the deleted post does not show in the meantime.
    // The fetch is started without waiting, and the success dialog appears at once.
    platform::releaseInBackground(std::exchange(self->feedbacks, {}));
    platform::spawn("loading the own feedback", self->fetchFeedback());
    dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The selection has been deleted"),
                     DialogKind::success);
  } else if (outcome == Outcome::refused) {
    // An unreached backend gets no message here, since the request layer has already told the
    // user.
    snackException(*host, QStringLiteral("Error, Please try again later"));
  }
  // The list shows again: emptied while the new one comes, or unchanged after a refusal (also when
  // the backend was not reached), so that the delete can be tried again.
  self->statusRequest = StatusRequest::success;
  self->update();
}
