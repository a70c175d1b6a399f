#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/training_data_model.h"

// "/ViewTrainingMoreDetailsView": one trainee's sessions (the route's "userID"), loaded when it
// starts, after a delete and when the form returns "done". Every MSL staff member edits and
// deletes any session.
class TrainingMoreDetailsCon : public MslListCon {
  Q_OBJECT
 public:
  TrainingMoreDetailsCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  void onInit() override;

  const QString& userID() const { return m_userId; }
  QList<TrainingDataModel> sessions() const { return platform::recordsOf<TrainingDataModel>(rows()); }

  QCoro::Task<> getData();
  QCoro::Task<> reload() override { return getData(); }

  // {"isEdit": true, "trainingID", "date", "product", "type", "evaluation"}, as text but the flag.
  static QVariantMap editArguments(const TrainingDataModel& session);
  QCoro::Task<> editSession(const TrainingDataModel& session);
  // Asks "Attention !!" / "Are you sure to delete?"; "Yes" deletes it.
  void confirmDelete(const TrainingDataModel& session);
  QCoro::Task<> deleteData(QString trainingId);

 private:
  QString m_userId;
};
