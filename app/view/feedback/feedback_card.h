#pragma once

#include "model/class/feedback_model.h"

#include <functional>

class AppHost;
class FeedbackListCon;
class QWidget;

// The parts both feedback lists build their cards from.
namespace feedback_card {

inline constexpr char16_t kCategory = 0xE574;       // category
inline constexpr char16_t kDate = 0xE916;           // date_range
inline constexpr char16_t kMessage = 0xE0C9;        // message
inline constexpr char16_t kThumbFilled = 0xE817;    // thumb_up_alt
inline constexpr char16_t kThumbOutlined = 0xE9F3;  // thumb_up_off_alt

// A card of `feedback`: the category in bold under its icon, the time, the author, the message and,
// when it has one, its attachment ("View Attachment", or the download's progress while it runs,
// from `list`), then `footer` (the likes, the post's actions).
//
// Object names: "feedbackCard", "feedbackCategory", "viewAttachment", "attachmentProgress",
// "attachmentPercent".
QWidget* card(const FeedbackModel& feedback, FeedbackListCon* list, QWidget* footer);

// The waiting indicator (25, at the right of a box of 150 by 40) that stands for a button while its
// work runs, named `objectName`.
QWidget* busy(const QString& objectName);

// A button with the like count in bold 15 and the thumb, filled or outlined, 100 wide.
QWidget* likeButton(const FeedbackModel& feedback, bool filled, std::function<void()> onPressed);

// "Liked By": the likers of `likers` one per line, or "No Likes Yet".
void showLikedBy(AppHost& host, const QString& likers);

// What a card shows, for its section's key: the post, and the marks and progress that concern it.
QString shownKey(const FeedbackModel& feedback, const FeedbackListCon& list);

}  // namespace feedback_card
