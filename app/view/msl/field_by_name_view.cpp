/*
 * Lists the authors of field reports and keeps the list in step with its controller. The
 * constructor puts the list into a status wrapper and the page scaffold, and refresh() copies rows
 * and status across whenever the controller signals updated. Row taps and the add button go back
 * to the controller through a QPointer, so a callback that outlives it does nothing.
 */
#include "view/msl/field_by_name_view.h"

#include "app_host.h"
#include "control/msl/field_by_name_con.h"
#include "control/msl/msl_visibility.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/typed_items.h"

#include <QPushButton>
#include <QVBoxLayout>

QWidget* FieldByNameView::build(AppHost& host, platform::PageContext& context) {
  return new FieldByNameView(host, context);
}

FieldByNameView::FieldByNameView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("fieldByNameView"));
  m_controller = pageController<FieldByNameCon>(host, context);
  const QPointer<FieldByNameCon> controller(m_controller);

  m_list = new SurveyDesignList(platform::reading<FieldModel>([](const FieldModel& r) { return r.by; }),
                                [controller](const QVariant& item) {
                                  // Items come back as untyped variants, so the type is checked
                                  // before the cast; an item of another type is ignored.
                                  if (controller && platform::carries<FieldModel>(item))
                                    controller->openAuthor(platform::itemAs<FieldModel>(item));
                                });
  m_state = new HandlingWidget(StatusRequest::loading, m_list);
  m_state->setObjectName(QStringLiteral("fieldAuthorState"));

  QPushButton* add = nullptr;
  // Decided once, while the page is built. Without the permission add stays null and is passed to
  // the scaffold that way.
  if (mslVisibility(host)) {
    add = CustomFloatingButton(
        host,
        [controller] {
          if (controller) platform::spawn("adding a field report", controller->addReport());
        },
        QString(), QStringLiteral("Add Report"), AppIcons::kAdd);
    add->setObjectName(QStringLiteral("addFieldReport"));
  }
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Field Report"), true),
                                     .body = m_state,
                                     .floatingButton = add,
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &FieldByNameView::refresh);
  // The signal reports later changes; this call brings in what the controller already holds.
  refresh();
}

void FieldByNameView::refresh() {
  if (!m_controller) return;
  // The rows go in before the status, so the list is current when the status changes.
  m_list->setItems(m_controller->rows());
  m_state->setStatus(m_controller->statusRequest());
}
