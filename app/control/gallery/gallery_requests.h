#pragma once

#include "control/crud/api_request.h"

// The gallery's calls of the backend, to the tenant's database, each with its fields in the order
// they are sent. The pictures and documents themselves travel as file parts after the fields.
namespace gallery_requests {

// gallery/galleryviewbycategories.php, no field of its own: the categories that hold products.
ApiRequest categories();
// gallery/galleryitemview.php: "category". The products of one category.
ApiRequest items(const QString& category);

// What the user typed into a product's form, and who sends it when.
struct ProductTexts {
  QString name;
  QString sci;
  QString category;
  QString description;
  QString by;    // the user's name
  QString date;  // the network time, "yyyy-MM-dd HH:mm:ss"
};
// gallery/galleryinsert.php: name, sci, category, description, by, date; then the parts "file" and
// "image".
ApiRequest insert(const ProductTexts& product);
// gallery/galleryupdate.php: id, name, sci, category, description, image, file, by, date. "image"
// and "file" name the files stored now, also when a new one goes with the request.
ApiRequest update(const QString& id, const ProductTexts& product, const QString& image, const QString& file);
// gallery/gallerydelete.php: id, file, image.
ApiRequest remove(const QString& id, const QString& file, const QString& image);

}  // namespace gallery_requests
