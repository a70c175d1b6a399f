#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/galleryupdate", "Update": the form of a stored gallery product, its texts as stored, sent by
// "Update" with whatever document or picture was picked anew.
//
// Object names: "galleryUpdateView", and those of GalleryForm.
class GalleryUpdateView : public QWidget {
  Q_OBJECT
 public:
  GalleryUpdateView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
