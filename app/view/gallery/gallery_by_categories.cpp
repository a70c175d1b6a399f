/*
 * Lists the gallery's categories and opens the one that is tapped. The controller's rows reach the
 * screen through refresh(), which turns them into texts for the list and sets the loading state
 * around it. A tap sends the row's text to "/galleryitem" under the key "categories".
 */
#include "view/gallery/gallery_by_categories.h"

#include "app_host.h"
#include "control/gallery/gallery_view_con.h"
#include "model/class/json_text.h"
#include "model/design/buttons.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "view/gallery/gallery_page.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QVBoxLayout>

QWidget* GalleryByCategories::build(AppHost& host, platform::PageContext& context) {
  return new GalleryByCategories(host, context);
}

GalleryByCategories::GalleryByCategories(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("galleryByCategories"));
  m_controller = pageController<GalleryViewCon>(host, context);
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  const QPointer<AppHost> guard(&host);
  m_list = new SurveyDesignList(
      [](const QVariant& item) { return item.toString(); },
      [guard](const QVariant& item) {
        // The list can outlive the host, and a host may have no router; in both cases the tap does
        // nothing.
        if (!guard || !guard->router()) return;
        QVariantMap arguments;
        arguments.insert(QStringLiteral("categories"), item.toString());
        platform::spawn("opening a gallery category",
                        guard->router()->toNamed(QStringLiteral("/galleryitem"), QVariant(arguments)));
      });
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 0);
  column->addWidget(m_list, 1);
  m_state = new HandlingWidget(StatusRequest::loading, content);
  m_state->setObjectName(QStringLiteral("galleryCategories"));
  layGalleryPage(this, host, QStringLiteral("Gallery"), false, m_state, FloatingButtonDesign(host), false);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &GalleryByCategories::refresh);
  // The controller may already hold rows from before the connection, so the page is filled once
  // directly. m_list and m_state have no initial value in the class and must both be made by now.
  refresh();
}

void GalleryByCategories::refresh() {
  if (!m_controller) return;
  // Built anew each time with one entry per row, in the same order; equal names are not merged.
  QVariantList categories;
  for (const QJsonObject& row : m_controller->rows)
    categories.append(textForm(row.value(QStringLiteral("gallery_categories"))));
  m_list->setItems(categories);
  // Anything that isn't loading counts as success, so an empty result shows an empty list.
  m_state->setStatus(m_controller->loading ? StatusRequest::loading : StatusRequest::success);
}
