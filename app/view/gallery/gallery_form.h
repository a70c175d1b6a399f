#pragma once

#include "model/design/card.h"

#include <QPointer>
#include <QString>

#include <functional>

class AppHost;
class GalleryInsertCon;
namespace platform {
class Section;
}

// The form of a gallery product in a card, for a new product and for a change: the trade name, the
// scientific name, the category, the description, the document and picture buttons with their
// notes, and the submit button. Validated on submit only; the two buttons follow the picks.
//
// Object names: "galleryForm", "galleryNameField", "gallerySciField", "galleryCategoryMenu",
// "galleryDescriptionField", "galleryFileButton", "galleryImageButton", "gallerySubmit".
class GalleryForm : public Card {
  Q_OBJECT
 public:
  struct Texts {
    QString categoryLabel;
    QString categoryHint;
    QString fileButton;   // while no document is picked
    QString imageButton;  // while no picture is picked
    QString submit;
  };
  using Submit = std::function<QCoro::Task<>(GalleryInsertCon*)>;

  GalleryForm(AppHost& host, GalleryInsertCon* controller, Texts texts, Submit submit,
              QWidget* parent = nullptr);

 private:
  void rebuildPicks();

  QPointer<GalleryInsertCon> m_controller;
  Texts m_texts;
  platform::Section* m_file;
  platform::Section* m_image;
};
