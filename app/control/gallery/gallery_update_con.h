#pragma once

#include "control/gallery/gallery_insert_con.h"

#include <QVariant>

// "/galleryupdate": the form of a stored product, opened with its id, texts and stored file names
// (the route arguments id, name, sci, category, description, image, file). The texts start as
// stored; a document or picture picked here goes with the change, which still names the stored
// files. Nothing drops the picks on this form.
class GalleryUpdateCon : public GalleryInsertCon {
  Q_OBJECT
 public:
  GalleryUpdateCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  void onInit() override;

  // "Update": checks the form, then sends the change with whatever was picked.
  QCoro::Task<> insertFunctionCondition();

  // How the change travels, by what was picked: both files, one of them, or a form post.
  enum class Route { fileAndImage, imageOnly, fileOnly, fieldsOnly };
  Route route() const;

 private:
  static QCoro::Task<> send(QPointer<GalleryUpdateCon> self);

  QVariantMap m_arguments;
};
