/*
 * Opens the page for a new gallery product: it fetches the page's controller, puts a GalleryForm
 * in a column and hands that column to layGalleryPage for the frame. The captions and the submit
 * action are chosen here, which lets the same form class serve the update page as well. Without a
 * controller the frame still appears, over an empty body.
 */
#include "view/gallery/gallery_insert_view.h"

#include "control/gallery/gallery_insert_con.h"
#include "view/gallery/gallery_form.h"
#include "view/gallery/gallery_page.h"
#include "view/page_controller.h"

#include <QVBoxLayout>

QWidget* GalleryInsertView::build(AppHost& host, platform::PageContext& context) {
  return new GalleryInsertView(host, context);
}

GalleryInsertView::GalleryInsertView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("galleryInsertView"));
  GalleryInsertCon* controller = pageController<GalleryInsertCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  if (controller) {
    const GalleryForm::Texts texts{.categoryLabel = QStringLiteral("Item categories"),
                                   .categoryHint = QStringLiteral("Which of the drugs below?"),
                                   .fileButton = QStringLiteral("Choose File"),
                                   .imageButton = QStringLiteral("Choose Image"),
                                   .submit = QStringLiteral("Upload")};
    column->addWidget(new GalleryForm(host, controller, texts,
                                      [](GalleryInsertCon* form) { return form->insertFunction(); }));
  }
  // The stretch takes the spare height, so the form stays at the top of a tall window.
  column->addStretch(1);
  layGalleryPage(this, host, QStringLiteral("Insert New"), true, body);
}
