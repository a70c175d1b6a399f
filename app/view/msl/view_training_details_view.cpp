#include "view/msl/view_training_details_view.h"

#include "app_host.h"
#include "control/msl/view_training_details_con.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/widgets/card_list.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// A line of the card; the headings bold, the values plain.
enum class Line { heading, value };

QList<QPair<Line, QString>> cardLines(const TrainingSummary& s) {
  QList<QPair<Line, QString>> lines{
      {Line::heading, QStringLiteral("Name: ") + s.name},
      {Line::heading, QStringLiteral("Zone: ") + s.zone},
      {Line::heading, QStringLiteral("Last Training At ") + s.lastDate},
      {Line::heading, QStringLiteral("Items Training:")},
      {Line::value, s.uniqueItems},
      {Line::heading, QStringLiteral("Item Training Counts:")},
  };
  for (const auto& [item, count] : s.itemCounts)
    lines.append(
        {Line::value, item + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" times")});
  lines.append({Line::heading, QStringLiteral("Type Of Training:")});
  for (const auto& [type, count] : s.typeCounts)
    lines.append(
        {Line::value, type + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" times")});
  lines.append({Line::heading, QStringLiteral("Evaluation Average:")});
  lines.append({Line::value, s.average});
  return lines;
}
}  // namespace

QWidget* ViewTrainingDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new ViewTrainingDetailsView(host, context);
}

QStringList ViewTrainingDetailsView::summaryLines(const TrainingSummary& summary) {
  QStringList texts;
  for (const auto& [kind, text] : cardLines(summary)) texts.append(text);
  return texts;
}

ViewTrainingDetailsView::ViewTrainingDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("viewTrainingDetailsView"));
  m_controller = pageController<ViewTrainingDetailsCon>(host, context);
  m_cards = cardList(QStringLiteral("trainingSummaryList"));
  m_cards->setSpacing(12);
  m_cards->setContentMargins(QMargins(10, 10, 10, 10));
  m_state = new HandlingWidget(StatusRequest::loading, m_cards);
  m_state->setObjectName(QStringLiteral("trainingSummaryState"));
  const QString title = context.arguments.toMap().value(QStringLiteral("name")).toString();
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, title, true), .body = m_state, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &ViewTrainingDetailsView::refresh);
  refresh();
}

void ViewTrainingDetailsView::refresh() {
  if (!m_controller) return;
  m_state->setStatus(m_controller->statusRequest());
  m_cards->setRows(platform::cardRows(
      m_controller->summaries(), [](const TrainingSummary& summary) { return summary.userId; },
      [](const TrainingSummary& summary) { return summaryLines(summary).join(u'\n'); },
      [this](const TrainingSummary& summary) { return card(summary); }));
}

QWidget* ViewTrainingDetailsView::card(const TrainingSummary& summary) {
  const QPointer<ViewTrainingDetailsCon> controller(m_controller);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("trainingSummaryCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  for (const auto& [kind, text] : cardLines(summary)) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    (kind == Line::heading ? fontStyle15Bold() : fontStyle15()).applyTo(label);
    column->addWidget(label);
  }
  QWidget* show = CustomElevatedButton(
      [controller, summary] {
        if (controller) controller->openSessions(summary);
      },
      QStringLiteral("Show the Details"));
  show->setObjectName(QStringLiteral("showTrainingDetails"));
  column->addWidget(show, 0, Qt::AlignHCenter);
  return card;
}
