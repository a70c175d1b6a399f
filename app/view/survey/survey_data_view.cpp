/*
 * Lists the zones held by the controller and opens the regions of the one tapped. The constructor
 * lays out the page, connects the controller's updated signal to rebuild and then calls rebuild
 * itself, so the present state shows without waiting for a signal. Each rebuild copies the status
 * and the zone names out of the controller and hands the section a builder that works from those
 * copies.
 */
#include "view/survey/survey_data_view.h"

#include "app_host.h"
#include "control/survey/survey_view.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "view/page_controller.h"
#include "view/survey/survey_page_parts.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QVBoxLayout>

QWidget* SurveyDataView::build(AppHost& host, platform::PageContext& context) {
  return new SurveyDataView(host, context);
}

SurveyDataView::SurveyDataView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("surveyDataView"));
  m_controller = pageController<SurveyView>(host, context);
  AppHost* hostPtr = &host;
  // Captures the host, not the page, so the handler does not depend on the page's lifetime.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });
  m_body = new platform::Section;
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Survey By Zone"), false),
                                     .body = m_body,
                                     .floatingButton = addDoctorButton(host),
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &SurveyDataView::rebuild);
  rebuild();
}

void SurveyDataView::rebuild() {
  if (!m_controller) return;
  QStringList zones;
  // One name per row in the same order, so a row number in the list is also an index into zones.
  // The const view keeps the loop from detaching a shared container.
  for (const QJsonObject& row : std::as_const(m_controller->data)) zones << SurveyView::zoneOf(row);
  const StatusRequest status = m_controller->statusRequest;
  // Status and names together identify the content, so a change in either gives a different value
  // here.
  m_body->rebuild(QVariantList{int(status), zones}, [this, status, zones](QWidget*) -> QWidget* {
    const QPointer<AppHost> host(&m_host);
    QWidget* list = surveyDesignList(
        zones,
        [host, zones](int row) {
          // Checked at tap time, since the host or its router may be gone by then. An out-of-range
          // row would give an empty zone name, not a crash.
          if (!host || !host->router()) return;
          QVariantMap arguments{{QStringLiteral("survey_zone"), zones.value(row)}};
          platform::spawn("opening the regions of a zone",
                          host->router()->toNamed(QStringLiteral("/surveybyregion"), arguments));
        },
        QStringLiteral("zoneList"));
    // The list is built whatever the status is, empty if there are no zones, and HandlingWidget
    // receives both.
    return new HandlingWidget(status, list);
  });
}
