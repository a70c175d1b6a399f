#include "view/msl/view_training_more_details_view.h"

#include "app_host.h"
#include "control/msl/msl_visibility.h"
#include "control/msl/training_more_details_con.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QWidget* ViewTrainingMoreDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new ViewTrainingMoreDetailsView(host, context);
}

ViewTrainingMoreDetailsView::ViewTrainingMoreDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_staff(mslVisibility(host)) {
  setObjectName(QStringLiteral("viewTrainingMoreDetailsView"));
  m_controller = pageController<TrainingMoreDetailsCon>(host, context);
  m_content = new QWidget;
  m_cards = new QVBoxLayout(m_content);
  m_cards->setContentsMargins(10, 10, 10, 10);
  m_cards->setSpacing(12);
  m_cards->addStretch(1);
  m_state = new HandlingWidget(StatusRequest::loading, m_content);
  m_state->setObjectName(QStringLiteral("trainingSessionState"));
  const QString title = context.arguments.toMap().value(QStringLiteral("name")).toString();
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, title, true), .body = m_state});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &ViewTrainingMoreDetailsView::refresh);
  refresh();
}

void ViewTrainingMoreDetailsView::refresh() {
  if (!m_controller) return;
  m_state->setStatus(m_controller->statusRequest());
  if (m_shown == m_controller->rows()) return;
  m_shown = m_controller->rows();
  while (m_cards->count() > 1) {
    QLayoutItem* item = m_cards->takeAt(0);
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const QPointer<TrainingMoreDetailsCon> controller(m_controller);
  for (const TrainingDataModel& session : m_controller->sessions()) {
    auto* card = new Card;
    card->setObjectName(QStringLiteral("trainingSessionCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 12);
    column->addWidget(CustomListTile(QStringLiteral("Date of Training"), session.date));
    column->addWidget(CustomListTile(QStringLiteral("Items"), session.product));
    column->addWidget(CustomListTile(QStringLiteral("Type of Training"), session.type));
    column->addWidget(
        CustomListTile(QStringLiteral("Role Play Evaluation"), QString::number(session.evaluation)));
    column->addWidget(CustomListTile(QStringLiteral("Trainer By"), session.trainer));
    if (m_staff) {
      auto* buttons = new QHBoxLayout;
      QWidget* edit = CustomElevatedButton(
          [controller, session] {
            if (controller) platform::spawn("editing a training", controller->editSession(session));
          },
          QStringLiteral("Edit"));
      edit->setObjectName(QStringLiteral("trainingEdit"));
      QWidget* remove = CustomElevatedButtonRed(
          [controller, session] {
            if (controller) controller->confirmDelete(session);
          },
          QStringLiteral("Delete"));
      remove->setObjectName(QStringLiteral("trainingDelete"));
      buttons->addWidget(edit);
      buttons->addWidget(remove);
      column->addLayout(buttons);
    }
    m_cards->insertWidget(m_cards->count() - 1, card);
  }
}
