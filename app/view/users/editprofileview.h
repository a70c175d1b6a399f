#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class EditProfileCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/profiledit": the signed-in user's details as the own profile passed them, to correct and send
// (see EditProfileCon), with an optional new photo. The only page on the stack: its app bar's
// buttons go home and drop every change.
//
// Object names: "editProfilePage", "usernameField", "birthField", "hiringField", "zoneMenu",
// "adressMenu", "phoneField", "emailField", "photoButton", "updateProfileButton".
class EditProfileView : public QWidget {
  Q_OBJECT
 public:
  EditProfileView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildForm();
  void rebuildPhoto();

  AppHost& m_host;
  QPointer<EditProfileCon> m_controller;
  platform::Section* m_photo = nullptr;
};
