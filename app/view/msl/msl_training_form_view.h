#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class TrainingFormCon;
namespace platform {
class PageContext;
}

// "/MSLTrainingFormView": "Training Report", or "Update Training" with the edit arguments. The date,
// the trainee (only for a new session), the products, the kinds of training and the role-play
// evaluation, whose check follows the kinds chosen.
//
// Object names: "mslTrainingFormView", "trainingDateField", "userPicker", "productPicker",
// "trainingTypePicker", "trainingEvaluationField", "sendTraining".
class MSLTrainingFormView : public QWidget {
  Q_OBJECT
 public:
  MSLTrainingFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildCard();

  AppHost& m_host;
  QPointer<TrainingFormCon> m_controller;
};
