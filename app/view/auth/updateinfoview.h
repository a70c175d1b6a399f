#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class UpdateInfoCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/UpdateInfoView": the personal information of a new account (see UpdateInfoCon), reached from
// sign-in's "Update" with the stack replaced. No app bar and no back handling of its own.
//
// Object names: "updateInfoPage", "usernameField", "birthField", "hiringField", "zoneMenu",
// "adressMenu", "phoneField", "photoButton", "updateInfoButton".
class UpdateInfoView : public QWidget {
  Q_OBJECT
 public:
  UpdateInfoView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();
  void rebuildPhoto();

  AppHost& m_host;
  QPointer<UpdateInfoCon> m_controller;
  platform::Section* m_photo = nullptr;
};
