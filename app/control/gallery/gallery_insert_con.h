#pragma once

#include "control/crud/crud.h"
#include "control/gallery/gallery_requests.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class AppHost;
class MyService;

// "/galleryinsert": a new product of the gallery, its texts, its document (.pdf, .ppt or .pptx)
// and its picture (.jpg, .jpeg or .png of at most 2 MB). Stored, the application goes home and the
// whole tenant is told of the new product.
//
// The picks live here: a pick replaces the earlier one of its kind, a refused pick leaves it, and a
// failed check of the insert drops both.
class GalleryInsertCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit GalleryInsertCon(AppHost& host, QObject* parent = nullptr);

  TextController name;
  TextController sci;
  TextController category;
  TextController description;
  std::optional<PickedFile> file;   // the document
  std::optional<PickedFile> image;  // the picture
  FormState formKey;
  MyService* service;

  void onInit() override;

  // The document button: one file of any type, taken when its extension is pdf, ppt or pptx.
  QCoro::Task<> uploadFuc();
  // The picture button: one file of any type, taken when it is a jpg, png or jpeg of at most 2 MB.
  QCoro::Task<> uploadImage();
  // "Upload": checks the form and the two picks, then sends the product with both files.
  QCoro::Task<> insertFunction();

 protected:
  void dropPicks();
  // The form's texts, sent by the user now, at `date`.
  gallery_requests::ProductTexts texts(const QString& date) const;

  AppHost& m_host;

 private:
  using Self = QPointer<GalleryInsertCon>;
  static QCoro::Task<> pickDocument(Self self);
  static QCoro::Task<> pickPicture(Self self);
  static QCoro::Task<> insert(Self self);
};
