#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/galleryinsert", "Insert New": the form of a new gallery product, sent by "Upload".
//
// Object names: "galleryInsertView", and those of GalleryForm.
class GalleryInsertView : public QWidget {
  Q_OBJECT
 public:
  GalleryInsertView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
