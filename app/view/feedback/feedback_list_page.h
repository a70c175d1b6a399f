#pragma once

#include "model/class/feedback_model.h"

#include <QPointer>
#include <QWidget>

class AppHost;
class FeedbackListCon;
class HandlingWidget;
namespace platform {
class CardList;
}

// What both tab pages of the feedback board show: the posts of their list, one card each in the
// order of the reply (drawn as they come into view, each again only when its post or its marks
// change), under the waiting, no-data or no-internet display of the list's request, and
// the round add button at the bottom centre, which opens the form for a new post. A page gives each
// card its footer.
//
// Object names: "feedbackList" (the cards), "addFeedback".
class FeedbackListPage : public QWidget {
  Q_OBJECT
 protected:
  FeedbackListPage(AppHost& host, FeedbackListCon* controller, const QString& objectName,
                   QWidget* parent = nullptr);
  // Connects the list and builds the cards; called once the page is whole.
  void start();
  // The likes and actions under `feedback`'s card.
  virtual QWidget* footer(const FeedbackModel& feedback) = 0;
  // What the footer of `feedback` shows beyond the post itself (a running like).
  virtual QString footerKey(const FeedbackModel& feedback) const;

  AppHost& m_host;

 private:
  void rebuild();

  QPointer<FeedbackListCon> m_list;
  HandlingWidget* m_handling = nullptr;
  platform::CardList* m_cards = nullptr;
};
