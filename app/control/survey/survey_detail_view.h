#pragma once

#include "model/survey/survey_data_table.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

class AppHost;

// "/table": the doctors of one region, {"survey_region": text}, in a grid; the user edits, analyses
// or deletes those of their own zone. A controller, despite its name.
//
// Every load and deletion ends its waiting: a load that fails (the request layer has told the user)
// shows an empty grid; a deletion that fails keeps the grid as it was and tells the user.
class SurveyDetailView : public platform::Controller {
  Q_OBJECT
 public:
  SurveyDetailView(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~SurveyDetailView() override;

  SurveyDataTable surveyDataTable;  // replaced by every load
  bool isLoading = false;           // a load or a deletion runs: the grid gives way to the spinner
  QString surveyRegion;             // the route's "survey_region"
  QString userZone;                 // the session's "zone", set by onInit

  void onInit() override;
  QCoro::Task<> getData();
  // `id`: the doctor's survey id as text. Reloads the grid after a deletion.
  QCoro::Task<> deletSurvey(QString id);

 private:
  using Self = QPointer<SurveyDetailView>;
  static QCoro::Task<> load(Self self);
  static QCoro::Task<> remove(Self self, QString id);

  AppHost& m_host;
};
