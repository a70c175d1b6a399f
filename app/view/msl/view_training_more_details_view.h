#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class TrainingMoreDetailsCon;
struct TrainingDataModel;
namespace platform {
class CardList;
class PageContext;
}  // namespace platform

// "/ViewTrainingMoreDetailsView", titled with the trainee's name: one card per session (date,
// products, kinds, role-play evaluation, trainer), drawn as they come into view; MSL staff get
// "Edit" and a red "Delete" on each.
//
// Object names: "viewTrainingMoreDetailsView", "trainingSessionState", "trainingSessionList",
// "trainingSessionCard", "trainingEdit", "trainingDelete".
class ViewTrainingMoreDetailsView : public QWidget {
  Q_OBJECT
 public:
  ViewTrainingMoreDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void refresh();
  QWidget* card(const TrainingDataModel& session) const;

  QPointer<TrainingMoreDetailsCon> m_controller;
  HandlingWidget* m_state;
  platform::CardList* m_cards;
  bool m_staff;
};
