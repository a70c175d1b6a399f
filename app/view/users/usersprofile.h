#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class ProfileCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// The signed-in user's own profile, the home page's Profile tab and the route "/profile": the
// photo (full screen on "/BlankForImageProfile"), name, position and e-mail, the edit button
// (which replaces the stack with "/profiledit") and the account deletion, then the personal
// details. The waiting spinner while the profile loads. No app bar.
//
// Object names: "profileTab", "profileEdit", "profileDelete", and those of user_details.
class UsersProfile : public QWidget {
  Q_OBJECT
 public:
  UsersProfile(AppHost& host, ProfileCon* controller, QWidget* parent = nullptr);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* buildRows();
  QWidget* actions(const QJsonObject& row);
  void askDeletion(const QString& id);

  AppHost& m_host;
  QPointer<ProfileCon> m_controller;
  platform::Section* m_rows;
};

// "/BlankForImageProfile": the photo of the registered ProfileCon, full screen.
class BlankForImageProfile {
 public:
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
