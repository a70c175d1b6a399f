#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class PageScaffold;
class QVBoxLayout;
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

  // Null until the page's content is built, two turns after the page (see platform::buildPartsLater).
  SurveyDesignList* list() const { return m_list; }

 private:
  void buildContent(AppHost& host, QVBoxLayout* column, PageScaffold* scaffold);
  void refresh();

  QPointer<TrainingDataCon> m_controller;
  HandlingWidget* m_state;
  SurveyDesignList* m_list = nullptr;
  HandlingWidget* m_rows = nullptr;  // the no-data picture when no session is shown
};
