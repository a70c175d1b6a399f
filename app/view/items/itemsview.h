#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class ItemsCon;
struct ItemsModel;
namespace platform {
class PageContext;
class CardList;
}  // namespace platform

// "/items": the company's products with picture, trade name, dose and price, filtered by trade name
// as the user types; the clear button empties the search and loads the catalogue again. A tap on a
// product opens "/ItemDetails". The back gesture goes to "/home".
//
// Object names: "itemsPage", "itemsSearchField", "itemsSearchClear", "itemsCard" (one per product),
// "itemsTitle", "itemsPrice".
class ItemsView : public QWidget {
  Q_OBJECT
 public:
  ItemsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* card(const ItemsModel& item);

  AppHost& m_host;
  QPointer<ItemsCon> m_controller;
  HandlingWidget* m_handling = nullptr;
  QWidget* m_search = nullptr;
  platform::CardList* m_list = nullptr;
};
