/*
 * Loads one doctor's visits when the page opens and shows them as a waiting indicator, an empty
 * message or a summary with charts. The constructor connects the updated signal, starts the load
 * and draws once; later updates pass through rebuild, which gives the body section a key and lets
 * buildContent choose among the three states. The summary texts and counts come ready from the
 * controller.
 */
#include "view/chart/dr_analysis_view.h"

#include "app_host.h"
#include "control/chart/dr_analysis_con.h"
#include "model/design/card.h"
#include "model/design/chart.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"
#include "view/chart/chart_sections.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* DrAnalysisView::build(AppHost& host, platform::PageContext& context) {
  return new DrAnalysisView(host, context);
}

DrAnalysisView::DrAnalysisView(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("drAnalysisView"));
  m_controller = pageController<DrAnalysisCon>(host, context);
  // Arguments that are not a map, or lack the name, give an empty title rather than an error.
  const QString name = context.arguments.toMap().value(QStringLiteral("name")).toString();

  m_body = new platform::Section;
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, name, true), .body = m_body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) {
    // Connected before the load starts, so that an update sent while getDrData is still in its
    // first step is not missed.
    connect(m_controller, &platform::Controller::updated, this, &DrAnalysisView::rebuild);
    platform::spawn("loading a doctor's visits", m_controller->getDrData());
  }
  // Draws the current state at once, whether or not the load has already sent an update.
  rebuild();
}

void DrAnalysisView::rebuild() {
  if (!m_controller) return;
  // The key holds what decides between the states, the status and the number of reports, for
  // example loading with 0 and then success with 12.
  const QVariant key = QVariantList{int(m_controller->statusRequest), m_controller->reports.size()};
  m_body->rebuild(key, [this](QWidget*) { return buildContent(); });
}

// Uses the controller unchecked and relies on the check in rebuild.
QWidget* DrAnalysisView::buildContent() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 16);
  column->setSpacing(10);
  if (m_controller->statusRequest == StatusRequest::loading) {
    column->addWidget(new WaitingIndicator, 1);
    return content;
  }
  // A failed load and a successful one without reports share this message, so below this point
  // there is at least one report for the first, last and note texts.
  if (m_controller->statusRequest != StatusRequest::success || m_controller->reports.isEmpty()) {
    QLabel* empty =
        plainLabel(QStringLiteral("The doctor has not visited yet."), QStringLiteral("drAnalysisEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    fontStyleDefaultBold().applyTo(empty);
    column->addWidget(empty, 1);
    return content;
  }
  column->addWidget(sectionTitle(QStringLiteral("Summary Informations")));
  auto* card = new Card;
  card->setObjectName(QStringLiteral("drAnalysisSummary"));
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(0, 10, 0, 10);
  rows->addWidget(
      CustomListTile(QStringLiteral("Summary of Doctor's Visit"), m_controller->visitCountText()));
  rows->addWidget(CustomListTile(QStringLiteral("Last note"), m_controller->lastNote()));
  rows->addWidget(
      CustomListTile(QStringLiteral("Visited for the first time"), m_controller->firstVisitText()));
  rows->addWidget(CustomListTile(QStringLiteral("Visited for the last time"), m_controller->lastVisitText()));
  column->addWidget(card);
  column->addWidget(sectionTitle(QStringLiteral("Med. Rep. Summary")));
  // Names make long labels, so all three charts turn them by -80 degrees.
  column->addWidget(countChart(QStringLiteral("Med. Rep."), m_controller->getMedSummary(), -80));
  column->addWidget(sectionTitle(QStringLiteral("Items Summary")));
  column->addWidget(countChart(QStringLiteral("Items Summary"), m_controller->getItemSummary(), -80));
  column->addWidget(countChart(QStringLiteral("Response Summary"), m_controller->getResponseSummary(), -80));
  column->addStretch(1);
  return content;
}
