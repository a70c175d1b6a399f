/*
 * Gives a gallery page its frame: the app bar, the content and the optional floating button go
 * into one PageScaffold, which a layout without margins stretches over the page.
 */
#include "view/gallery/gallery_page.h"

#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"

#include <QVBoxLayout>

void layGalleryPage(QWidget* page, AppHost& host, const QString& title, bool isBack, QWidget* content,
                    QWidget* floatingButton, bool scroll) {
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, title, isBack),
                                     .body = content,
                                     .floatingButton = floatingButton,
                                     .scroll = scroll});
  // The layout installs itself on the page, so the page must not have one yet.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
