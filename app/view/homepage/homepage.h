#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppHost;
struct ShownPicture;
class ProfileCon;
class HomePageCon;
class SearchCon;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ThemeController;
namespace platform {
class BottomBar;
class PageContext;
class PullToRefresh;
}  // namespace platform

// "/home", where a signed-in user lands: the logo and the notification bell, the selected tab
// (Home, Profile, Report, Search, Settings) in a page that reloads the session when pulled down
// (or on F5), and the bottom tab bar. Report opens the report form in place of the whole stack.
// The back gesture asks whether to leave the application.
//
// Object names: "homePage", "homeAppBar", "homeLogo", "homeBell", "homeBellBadge", "bottomBar"
// with "tabHome", "tabProfile", "tabReport", "tabSearch", "tabSettings", and the tabs' pages
// "homePages", "profileTab", "searchTab", "morePage".
class HomePage : public QWidget {
  Q_OBJECT
 public:
  HomePage(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  // The pictures the page shows, at their shown height on a screen of that ratio, in that theme.
  static QList<ShownPicture> pictures(qreal devicePixelRatio, bool dark);

  platform::PullToRefresh* pullToRefresh() const { return m_pull; }

 private:
  void rebuildAll();
  void rebuildBody();
  void updateBell();
  void tabTapped(int index);
  QWidget* buildAppBar();
  platform::BottomBar* buildBottomBar();
  QWidget* tabContent(int index);

  AppHost& m_host;
  QPointer<HomePageCon> m_controller;
  QPointer<ThemeController> m_theme;
  QPointer<SearchCon> m_search;  // the Search tab's, shared with the result pages it opens
  QVBoxLayout* m_layout;
  QWidget* m_appBar = nullptr;
  QToolButton* m_bell = nullptr;
  QLabel* m_badge = nullptr;
  platform::PullToRefresh* m_pull;
  platform::BottomBar* m_bottomBar = nullptr;
  quint64 m_scope;  // this page's route: the Profile tab's controller lives as long as it
};
