/*
 * Turns the gallery's calls into ApiRequest values and sends nothing itself. Each function pairs a
 * fixed script path with its fields, and the shared helper builds the request from them. The
 * callers post the result, or take its fields, and for some uploads its path, to send along with
 * files.
 */
#include "control/gallery/gallery_requests.h"

namespace gallery_requests {

namespace {
// The path is read as Latin-1, so it has to stay within that character set. The last member is
// left empty for every gallery call.
ApiRequest request(const char* path, platform::FormFields fields = {}) {
  return ApiRequest{QString::fromLatin1(path), std::move(fields), std::nullopt};
}
}  // namespace

ApiRequest categories() { return request("gallery/galleryviewbycategories.php"); }

ApiRequest items(const QString& category) {
  return request("gallery/galleryitemview.php", {{QStringLiteral("category"), category}});
}

// The request holds texts only; the caller hands the document and picture to the upload beside
// these fields.
ApiRequest insert(const ProductTexts& product) {
  return request("gallery/galleryinsert.php", {{QStringLiteral("name"), product.name},
                                               {QStringLiteral("sci"), product.sci},
                                               {QStringLiteral("category"), product.category},
                                               {QStringLiteral("description"), product.description},
                                               {QStringLiteral("by"), product.by},
                                               {QStringLiteral("date"), product.date}});
}

// The stored image name comes before the file name here, while remove takes file before image. All
// are strings, so arguments in the wrong order would compile and name the picture as the document.
ApiRequest update(const QString& id, const ProductTexts& product, const QString& image, const QString& file) {
  return request("gallery/galleryupdate.php", {{QStringLiteral("id"), id},
                                               {QStringLiteral("name"), product.name},
                                               {QStringLiteral("sci"), product.sci},
                                               {QStringLiteral("category"), product.category},
                                               {QStringLiteral("description"), product.description},
                                               {QStringLiteral("image"), image},
                                               {QStringLiteral("file"), file},
                                               {QStringLiteral("by"), product.by},
                                               {QStringLiteral("date"), product.date}});
}

// Both stored names travel with the id, taken from the row the user chose.
ApiRequest remove(const QString& id, const QString& file, const QString& image) {
  return request(
      "gallery/gallerydelete.php",
      {{QStringLiteral("id"), id}, {QStringLiteral("file"), file}, {QStringLiteral("image"), image}});
}

}  // namespace gallery_requests
