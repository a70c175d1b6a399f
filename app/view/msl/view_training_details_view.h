#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class ViewTrainingDetailsCon;
struct TrainingSummary;
namespace platform {
class CardList;
class PageContext;
}  // namespace platform

// "/ViewTrainingDetailsView", titled with the trainee's name: one card per summary row (name,
// zone, last training, the products and kinds of training with how often each came, the average
// evaluation) with "Show the Details", which opens the sessions; drawn as they come into view.
//
// Object names: "viewTrainingDetailsView", "trainingSummaryState", "trainingSummaryList",
// "trainingSummaryCard", "showTrainingDetails".
class ViewTrainingDetailsView : public QWidget {
  Q_OBJECT
 public:
  ViewTrainingDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  // The card's lines, top to bottom, as the user reads them.
  static QStringList summaryLines(const TrainingSummary& summary);

 private:
  void refresh();
  QWidget* card(const TrainingSummary& summary);

  QPointer<ViewTrainingDetailsCon> m_controller;
  HandlingWidget* m_state;
  platform::CardList* m_cards;
};
