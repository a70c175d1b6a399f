#pragma once

#include "control/crud/api_request.h"

// The feedback board's calls of the backend, each with its fields in the order they are sent; all
// in the tenant's database. An attachment goes with a new post or an edit as the file part "file".
namespace feedback_requests {

// The upload folder of the attachments: <base>/API2/upload/feedback/<name>.
inline constexpr const char* kFolder = "feedback";

// feedback/feedback_view.php: "userID". Every post of the board.
ApiRequest allPosts(const QString& userId);
// feedback/feedback_view_user.php: "userID". The user's own posts.
ApiRequest ownPosts(const QString& userId);
// feedback/toggle_like.php: "like" ("1" or "-1"), "feedbackID", "feedbackLikeBy" (the user name).
ApiRequest toggleLike(const QString& like, const QString& feedbackId, const QString& userName);
// feedback/delete_feedback.php: "feedbackID", "attachment" (the stored file; "" for none).
ApiRequest remove(const QString& feedbackId, const QString& attachment);

// feedback/feedback_insert.php: "timestamp", "categories", "message", "userID", "userName".
struct NewPost {
  QString timestamp;  // the network time, "yyyy-MM-dd HH:mm:ss"
  QString categories;
  QString message;
  QString userId;
  QString userName;
};
ApiRequest insert(const NewPost& post);
// feedback/update_feedback.php: "feedbackID", "categories", "message", then, only when a new
// attachment replaces the stored one, "attachment" (the replaced file's name; "" for none).
ApiRequest update(const QString& feedbackId, const QString& categories, const QString& message,
                  const std::optional<QString>& replacedAttachment);

}  // namespace feedback_requests
