#pragma once

#include "control/gallery/gallery_list_con.h"

#include <QString>
#include <QUrl>
#include <QVariant>

// "/galleryitem": the products of the category named by the route argument "categories", in the
// order of the reply, with what a card offers: changing a product, opening its document and
// deleting it.
class GalleryItemCon : public GalleryListCon {
  Q_OBJECT
 public:
  GalleryItemCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  void onInit() override;
  QCoro::Task<> getDataItem();
  const QString& category() const { return m_category; }

  // Where the backend serves a stored picture or document of the gallery.
  QUrl uploadedFile(const QString& fileName) const;

  // "Update File": the product's form, on top of the list (which is not reloaded when it closes).
  void openUpdate(const QJsonObject& row);
  // "Open File": the document's address handed to the desktop; "No Internet" when it cannot be.
  QCoro::Task<> openFile(QUrl url);
  // "Delete File": asks first; "Yes" leaves for "/home" and deletes there, "No" closes the
  // snackbars.
  void askDelete(const QJsonObject& row);

  // Posts the deletion; on success the request layer shows "Success" / "The selection has been
  // deleted" over whatever page is on show. A refused deletion ends without a word. Never throws.
  static QCoro::Task<> deleteFunction(AppHost& host, QString id, QString file, QString image);

 private:
  static QCoro::Task<> open(QPointer<AppHost> host, QUrl url);

  QString m_category;
};
