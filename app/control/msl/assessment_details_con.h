#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/quartile_details_model.h"

// "/AssessmentDetailsView": the assessments of one quartile at a time. It opens on the latest
// quartile (the first of the backend's quartile list) and goes back to it after every add, edit and
// delete. Everyone who reaches it browses; only the position "MSL" adds, edits or deletes, any
// assessment whoever made it.
class AssessmentDetailsCon : public MslListCon {
  Q_OBJECT
 public:
  explicit AssessmentDetailsCon(AppHost& host, QObject* parent = nullptr);

  void onInit() override;

  // The quartile shown ("No Data" when the backend has none).
  const QString& quartile() const { return m_quartile; }

  // Selects the latest quartile, then loads its assessments.
  QCoro::Task<> initializeQuartile();
  QCoro::Task<> reload() override { return initializeQuartile(); }
  // The latest quartile's text, or "No Data" (the request state then fail). While it asks, the
  // state is loading. Fails when the backend cannot be reached.
  QCoro::Task<QString> fetchLastQuartile();
  // Loads the assessments of the selected quartile.
  QCoro::Task<> getData();
  // The choices of the quartile menu: one map {"quartile"} per row of the backend's list, in its
  // order and with its repeats, whose text contains `search` (letter case counts). Empty when the
  // list cannot be had.
  QCoro::Task<QVariantList> getQuartileData(QString search);
  // Selects `quartile` (the list is not reloaded: the caller starts getData).
  void setQuartile(const QString& quartile);

  // True only for the position "MSL", exactly.
  bool isVisible() const;

  QList<QuartileDetailsModel> assessments() const {
    return platform::recordsOf<QuartileDetailsModel>(rows());
  }

  QCoro::Task<> addAssessment();
  QCoro::Task<> editAssessment(const QuartileDetailsModel& assessment);
  // {"isEditing": true, "assessmentID", "name", "zone", "quartile", "a1".."a6", "aTotal"}, as text.
  static QVariantMap editArguments(const QuartileDetailsModel& assessment);
  // Asks "Attention !!" / "Are you sure to delete <name> from assessment?"; "Yes" deletes it.
  void confirmDelete(const QuartileDetailsModel& assessment);
  QCoro::Task<> deleteAssessment(QString assessmentId);

 private:
  using Self = QPointer<AssessmentDetailsCon>;
  static QCoro::Task<> initialize(Self self);
  static QCoro::Task<QString> lastQuartile(Self self);
  static QCoro::Task<QVariantList> quartiles(QPointer<AppHost> host, QString search);

  QString m_quartile;
};
