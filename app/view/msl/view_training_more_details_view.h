#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class QVBoxLayout;
class TrainingMoreDetailsCon;
namespace platform {
class PageContext;
}

// "/ViewTrainingMoreDetailsView", titled with the trainee's name: one card per session (date,
// products, kinds, role-play evaluation, trainer); MSL staff get "Edit" and a red "Delete" on each.
//
// Object names: "viewTrainingMoreDetailsView", "trainingSessionState", "trainingSessionCard",
// "trainingEdit", "trainingDelete".
class ViewTrainingMoreDetailsView : public QWidget {
  Q_OBJECT
 public:
  ViewTrainingMoreDetailsView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  void refresh();

  QPointer<TrainingMoreDetailsCon> m_controller;
  HandlingWidget* m_state;
  QWidget* m_content;
  QVBoxLayout* m_cards;
  QVariantList m_shown;
  bool m_staff;
};
