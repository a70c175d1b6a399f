#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

class AppHost;
namespace platform {
class PageContext;
}

// What a colleague's card and the own profile show alike.
namespace user_details {

// The photo in a circle (a tap runs `onPhotoTap` with its address), then the name, larger, the
// position and the e-mail address. Object names "userPhoto", "userName", "userPosition",
// "userEmail".
QWidget* header(AppHost& host, const QJsonObject& row, const std::function<void(const QString&)>& onPhotoTap);

// The card of label and value rows: "Zone", "Adress", "Date of Birth", "Date of Hiring", "Phone
// No.", "Date of creation", each value in its text form ("null" when missing). Object name
// "userDetails".
QWidget* detailsCard(const QJsonObject& row);

// The full-screen photo: a black page under a black bar with a white back arrow; the arrow and a
// tap on the photo close the page. Object names "photoPage", "photoBack", "photoFull".
QWidget* photoPage(AppHost& host, const QString& url, QWidget* parent = nullptr);

}  // namespace user_details
