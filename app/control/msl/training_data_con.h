#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/training_data_model.h"

#include "platform/state/text_controller.h"
#include "platform/tasks/list_filter.h"

// "/TrainingDataView": the trainees, one row per session the backend lists, narrowed on the device
// by the search text. Loaded when the screen starts, after the search is cleared and when the form
// returns "done".
class TrainingDataCon : public MslListCon {
  Q_OBJECT
 public:
  explicit TrainingDataCon(AppHost& host, QObject* parent = nullptr);
  ~TrainingDataCon() override;

  TextController search;

  void onInit() override;

  QCoro::Task<> getTrainingData();
  QCoro::Task<> reload() override { return getTrainingData(); }

  // The sessions shown: those whose trainee's name contains `query` whatever the letter case, in
  // load order; all of them for an empty query. Asks nothing of the backend. A long list is searched
  // on a worker: the sessions found show a few turns later, unless another search or a load came
  // first (a load shows every session again, whatever the search says).
  void filterData(const QString& query);
  const QVariantList& shown() const { return m_shown; }

  // Empties the search and loads again.
  QCoro::Task<> clearSearch();
  QCoro::Task<> addTraining();
  // Opens the trainee's summary ("id", "name").
  void openTrainee(const TrainingDataModel& session);

 private:
  using Self = QPointer<TrainingDataCon>;
  static QCoro::Task<> load(Self self);

  QVariantList m_shown;
  bool m_loadedOnce = false;
  platform::ListFilter<QVariant> m_search;
};
