/*
 * Opens the page that changes a stored gallery product, on the same GalleryForm as the insert page
 * but with its own captions and submit action. The form is added only when the page has a
 * controller; the frame is laid either way.
 */
#include "view/gallery/gallery_update_view.h"

#include "control/gallery/gallery_update_con.h"
#include "view/gallery/gallery_form.h"
#include "view/gallery/gallery_page.h"
#include "view/page_controller.h"

#include <QVBoxLayout>

QWidget* GalleryUpdateView::build(AppHost& host, platform::PageContext& context) {
  return new GalleryUpdateView(host, context);
}

GalleryUpdateView::GalleryUpdateView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("galleryUpdateView"));
  GalleryUpdateCon* controller = pageController<GalleryUpdateCon>(host, context);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  if (controller) {
    const GalleryForm::Texts texts{.categoryLabel = QStringLiteral("Which of the drugs below?"),
                                   .categoryHint = QStringLiteral("Item categories"),
                                   .fileButton = QStringLiteral("Change File"),
                                   .imageButton = QStringLiteral("Change Image"),
                                   .submit = QStringLiteral("Update")};
    column->addWidget(new GalleryForm(host, controller, texts, [](GalleryInsertCon* form) {
      // The form hands its controller back as a GalleryInsertCon. The cast down holds because this
      // form was constructed with the GalleryUpdateCon above; static_cast makes no check at run
      // time.
      return static_cast<GalleryUpdateCon*>(form)->insertFunctionCondition();
    }));
  }
  column->addStretch(1);
  layGalleryPage(this, host, QStringLiteral("Update"), true, body);
}
