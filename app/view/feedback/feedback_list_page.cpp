/*
 * Keeps a list of cards in step with a FeedbackListCon. A derived page calls start() when it is
 * complete, which ties the controller's two signals to rebuild(); each rebuild passes on the
 * request's status and describes the posts to the card list by id, key and builder. The virtual
 * footer() and footerKey() are where the derived pages differ.
 */
#include "view/feedback/feedback_list_page.h"

#include "app_host.h"
#include "control/feedback/feedback_list_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/responsive.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "view/feedback/feedback_card.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QPushButton>
#include <QVBoxLayout>

FeedbackListPage::FeedbackListPage(AppHost& host, FeedbackListCon* controller, const QString& objectName,
                                   QWidget* parent)
    : QWidget(parent), m_host(host), m_list(controller) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  m_cards = cardList(QStringLiteral("feedbackList"));
  m_handling = new HandlingWidget(StatusRequest::loading, m_cards);
  layout->addWidget(new ResponsiveDesign(m_handling), 1);

  const QPointer<FeedbackListCon> list(controller);
  QPushButton* add = CustomFloatingButton(
      host,
      [list] {
        if (list) platform::spawn("opening the feedback form", list->openForm());
      },
      {}, QStringLiteral("Add new feedback"), AppIcons::kAdd, 30);
  add->setObjectName(QStringLiteral("addFeedback"));
  layout->addWidget(add, 0, Qt::AlignHCenter);
}

// Kept out of the constructor because rebuild() can lead to the pure virtual footer(): while the
// base constructor runs, the derived override can't be reached yet.
void FeedbackListPage::start() {
  if (!m_list) return;
  connect(m_list, &platform::Controller::updated, this, &FeedbackListPage::rebuild);
  connect(&m_list->downloadProgress, &platform::ObservableBase::changed, this, &FeedbackListPage::rebuild);
  rebuild();
}

// An empty key suits a footer that depends on the post alone.
QString FeedbackListPage::footerKey(const FeedbackModel&) const { return QString(); }

void FeedbackListPage::rebuild() {
  FeedbackListCon* list = m_list;
  if (!list) return;
  m_handling->setStatus(list->statusRequest);
  m_cards->setRows(platform::cardRows(
      list->feedbacks, [](const FeedbackModel& feedback) { return feedback.idText(); },
      [this](const FeedbackModel& feedback) {
        // The card list keeps these callbacks and may run them after rebuild() has returned, so
        // each one checks the controller again.
        if (!m_list) return QString();
        // With a post key "k", a running like gives "k|liking" and its end gives "k|", so the two
        // states differ.
        return feedback_card::shownKey(feedback, *m_list) + u'|' + footerKey(feedback);
      },
      [this](const FeedbackModel& feedback) -> QWidget* {
        if (!m_list) return nullptr;
        return feedback_card::card(feedback, m_list, footer(feedback));
      }));
}
