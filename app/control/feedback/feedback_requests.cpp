/*
 * Builds the requests of the feedback board and sends nothing itself: each function pairs a fixed
 * path with its form fields, and the controllers pass the result to the request layer. A shared
 * helper puts them together, so the calls differ in path and fields alone.
 */
#include "control/feedback/feedback_requests.h"

namespace feedback_requests {

namespace {
ApiRequest request(const char* path, platform::FormFields fields) {
  // The path is plain ASCII, and the optional last member stays empty for every call made here.
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest allPosts(const QString& userId) {
  return request("feedback/feedback_view.php", {{QStringLiteral("userID"), userId}});
}

ApiRequest ownPosts(const QString& userId) {
  // Sends the same field as allPosts; the path alone tells the backend to return the user's own
  // posts.
  return request("feedback/feedback_view_user.php", {{QStringLiteral("userID"), userId}});
}

ApiRequest toggleLike(const QString& like, const QString& feedbackId, const QString& userName) {
  return request("feedback/toggle_like.php", {{QStringLiteral("like"), like},
                                              {QStringLiteral("feedbackID"), feedbackId},
                                              {QStringLiteral("feedbackLikeBy"), userName}});
}

ApiRequest remove(const QString& feedbackId, const QString& attachment) {
  // The attachment field is sent even when empty, unlike in update, where its absence has a
  // meaning.
  return request("feedback/delete_feedback.php",
                 {{QStringLiteral("feedbackID"), feedbackId}, {QStringLiteral("attachment"), attachment}});
}

ApiRequest insert(const NewPost& post) {
  return request("feedback/feedback_insert.php", {{QStringLiteral("timestamp"), post.timestamp},
                                                  {QStringLiteral("categories"), post.categories},
                                                  {QStringLiteral("message"), post.message},
                                                  {QStringLiteral("userID"), post.userId},
                                                  {QStringLiteral("userName"), post.userName}});
}

ApiRequest update(const QString& feedbackId, const QString& categories, const QString& message,
                  const std::optional<QString>& replacedAttachment) {
  platform::FormFields fields{{QStringLiteral("feedbackID"), feedbackId},
                              {QStringLiteral("categories"), categories},
                              {QStringLiteral("message"), message}};
  // No value and an empty one differ: without a value three fields are sent, while "a.pdf" or ""
  // adds a fourth, which tells the backend that a new file comes with the edit.
  if (replacedAttachment) fields.append({QStringLiteral("attachment"), *replacedAttachment});
  return request("feedback/update_feedback.php", std::move(fields));
}

}  // namespace feedback_requests
