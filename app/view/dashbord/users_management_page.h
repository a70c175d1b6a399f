#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
struct DashbordModel;
class UsersManagementCon;
class QToolButton;
namespace platform {
class PageContext;
class CardList;
class PullToRefresh;
}  // namespace platform

// The page both users-management screens show, titled "Users Management": the spinner until the
// first load has ended, then the search by name and one card per user with the "new" badge of an
// account not yet active and the menu of the actions offered to that user (built each time it
// opens), drawn as they come into view. Pulled down (or F5) it loads again. The back gesture goes
// to "/home".
//
// Object names: "usersManagementPage", "usersSearchField", "usersCard" (one per user) with
// "usersCardText", "usersNewBadge" and "usersMenuButton", "usersList", "usersEmpty".
class UsersManagementPage : public QWidget {
  Q_OBJECT
 public:
  UsersManagementPage(AppHost& host, platform::PageContext& context, UsersManagementCon* controller);

 private:
  void rebuild();
  QWidget* card(const DashbordModel& user);
  QToolButton* menuButton(const DashbordModel& user);

  AppHost& m_host;
  QPointer<UsersManagementCon> m_controller;
  platform::PullToRefresh* m_pull;
  QWidget* m_waiting = nullptr;
  QWidget* m_empty = nullptr;
  platform::CardList* m_list = nullptr;
  QWidget* m_search = nullptr;
};
