/*
 * Lists the single training sessions of one trainee as cards, with edit and delete buttons for
 * staff. refresh runs once at construction and again on the controller's `updated` signal; it sets
 * the page state and gives the list a key, a comparison text and a builder for the cards. shownOf
 * supplies the text and card the widget, so they must cover the same fields. The buttons only pass
 * their session to the controller, which does the work.
 */
#include "view/msl/view_training_more_details_view.h"

#include "app_host.h"
#include "control/msl/msl_visibility.h"
#include "control/msl/training_more_details_con.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// What a session's card shows: a change of any of it builds that card again.
QString shownOf(const TrainingDataModel& session) {
  // If the evaluation goes from 7 to 9, the fourth line differs and so does the whole text. A
  // field added to the card belongs here as well, or a change in it alone would go unnoticed. The
  // id is left out because it already serves as the row's key.
  return QStringList{session.date, session.product, session.type, QString::number(session.evaluation),
                     session.trainer}
      .join(u'\n');
}
}  // namespace

QWidget* ViewTrainingMoreDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new ViewTrainingMoreDetailsView(host, context);
}

// The staff right is read here once, before the first refresh, since card depends on it. It is not
// part of the comparison text, so a change of it would not by itself rebuild a card.
ViewTrainingMoreDetailsView::ViewTrainingMoreDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_staff(mslVisibility(host)) {
  setObjectName(QStringLiteral("viewTrainingMoreDetailsView"));
  m_controller = pageController<TrainingMoreDetailsCon>(host, context);
  m_cards = cardList(QStringLiteral("trainingSessionList"));
  m_cards->setSpacing(12);
  m_cards->setContentMargins(QMargins(10, 10, 10, 10));
  m_state = new HandlingWidget(StatusRequest::loading, m_cards);
  m_state->setObjectName(QStringLiteral("trainingSessionState"));
  // The arguments are read as a map; without a "name" entry the title is simply empty.
  const QString title = context.arguments.toMap().value(QStringLiteral("name")).toString();
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, title, true), .body = m_state, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &ViewTrainingMoreDetailsView::refresh);
  // Shows what the controller holds already, without waiting for its next signal.
  refresh();
}

void ViewTrainingMoreDetailsView::refresh() {
  if (!m_controller) return;
  m_state->setStatus(m_controller->statusRequest());
  // Two sessions of one id are still two rows: the list tells them apart by their place.
  m_cards->setRows(platform::cardRows(
      m_controller->sessions(), [](const TrainingDataModel& session) { return QString::number(session.id); },
      &shownOf, [this](const TrainingDataModel& session) { return card(session); }));
}

QWidget* ViewTrainingMoreDetailsView::card(const TrainingDataModel& session) const {
  // The click handlers can outlive the controller, so they capture this guarded pointer and not
  // the page.
  const QPointer<TrainingMoreDetailsCon> controller(m_controller);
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
  // Other users get the same five lines without the row of buttons.
  if (m_staff) {
    auto* buttons = new QHBoxLayout;
    // The actions hold the session itself, never its row, which moves with every reload.
    QWidget* edit = CustomElevatedButton(
        [controller, session] {
          // Editing is a task and is spawned so that the click returns at once; the deletion
          // handler is an ordinary call that goes through the controller's confirmation.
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
    // The button row has no parent until now; adding it to the column is what makes both buttons
    // children of the card, which then owns them.
    column->addLayout(buttons);
  }
  return card;
}
