#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppHost;
class HomePageCon;
class ThemeController;

// The Settings tab: a card about the application and the rows "Change Mode", "Change Database
// Time" (the late-entry colouring of the report database), "Share the Velmora", "Contact Us",
// "About" and "Log Out".
//
// Object names: "morePage", "aboutCard", the rows "rowChangeMode", "rowChangeDatabaseTime",
// "rowShare", "rowContactUs", "rowAbout", "rowLogOut"; in the settings dialog "settingsDayMenu",
// "settingsHourMenu", "settingsColorMenu", "settingsClose"; in the contact dialog
// "contactTypeMenu", "contactMessageField", "contactSend".
class MorePage : public QWidget {
  Q_OBJECT
 public:
  // `controller` is the home screen's.
  MorePage(AppHost& host, HomePageCon* controller, QWidget* parent = nullptr);

 private:
  void openSettingsDialog();
  void share();
  void openContactDialog();
  void askSignOut();

  AppHost& m_host;
  QPointer<HomePageCon> m_controller;
  QPointer<ThemeController> m_theme;
};
