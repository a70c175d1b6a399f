#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class UsersView;
namespace platform {
class PageContext;
class CardList;
}  // namespace platform

// "/family": the firm's users with name, position, zone and photo, filtered by name as the user
// types; the clear button empties the search and loads the list again. A tap on a colleague opens
// the card "/info". The back gesture goes to "/home".
//
// Object names: "familyPage", "familySearchField", "familySearchClear", "familyCard" (one per row).
class Family : public QWidget {
  Q_OBJECT
 public:
  Family(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* card(const QJsonObject& row);

  AppHost& m_host;
  QPointer<UsersView> m_controller;
  HandlingWidget* m_handling = nullptr;
  platform::CardList* m_list = nullptr;
};
