#pragma once

#include "control/gallery/gallery_list_con.h"

// "/gallerybycategories": the categories that hold products, each row with its
// "gallery_categories".
class GalleryViewCon : public GalleryListCon {
  Q_OBJECT
 public:
  explicit GalleryViewCon(AppHost& host, QObject* parent = nullptr);

  void onInit() override;
  QCoro::Task<> getGalleryData();
};
