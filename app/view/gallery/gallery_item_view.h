#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class AppHost;
class GalleryItemCon;
class HandlingWidget;
namespace platform {
class PageContext;
class CardList;
}  // namespace platform

// "/galleryitem", "Gallery": the products of one category, a card each with the picture, the
// names, the description, who added it and when, and "Update File", "Open File" and "Delete File"
// (changing and deleting for company-wide users and MSL staff only, as is the add button).
//
// Object names: "galleryItemView", "galleryItems" (the state), "galleryCard" (one per product),
// "galleryPicture", "galleryName", "galleryScientific", "galleryDescription", "galleryBy",
// "galleryDate", "galleryUpdateButton", "galleryOpenButton", "galleryDeleteButton",
// "floatingButtonDesign".
class GalleryItemView : public QWidget {
  Q_OBJECT
 public:
  GalleryItemView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void refresh();
  QWidget* card(const QJsonObject& row);

  AppHost& m_host;
  QPointer<GalleryItemCon> m_controller;
  HandlingWidget* m_state;
  platform::CardList* m_list;
};
