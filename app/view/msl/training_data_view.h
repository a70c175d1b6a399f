#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class SurveyDesignList;
class TrainingDataCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/TrainingDataView", "Training": the trainees under a search field ("Search"; its clear button
// reloads from the backend); a row opens the trainee's summary. MSL staff add a session with the
// floating button ("Add new training").
//
// Object names: "trainingDataView", "trainingState", "trainingSearch", "trainingSearchClear",
// "surveyDesignList", "trainingNoData", "addTraining".
class TrainingDataView : public QWidget {
  Q_OBJECT
 public:
  TrainingDataView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  SurveyDesignList* list() const { return m_list; }

 private:
  void refresh();

  QPointer<TrainingDataCon> m_controller;
  HandlingWidget* m_state;
  SurveyDesignList* m_list;
  HandlingWidget* m_rows;  // the no-data picture when no session is shown
};
