#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class ItemsDetailsCon;
struct ItemsModel;
namespace platform {
class PageContext;
class CardList;
class Section;
}  // namespace platform

// "/ItemDetails": one product under its trade name (the route argument "name"): its picture (the
// route argument "image"; a tap shows it full screen) and its label and value rows.
//
// Object names: "itemDetailsPage", "itemDetailsCard", "itemDetailsPicture".
class ItemDetails : public QWidget {
  Q_OBJECT
 public:
  ItemDetails(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void rebuild();
  QWidget* card(const ItemsModel& item);

  AppHost& m_host;
  QPointer<ItemsDetailsCon> m_controller;
  QString m_pictureUrl;
  platform::Section* m_body = nullptr;
  platform::CardList* m_rows = nullptr;
};

// "/BlankForImageItem": the product's picture full screen, from the details page's controller.
class BlankForImageItem {
 public:
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
