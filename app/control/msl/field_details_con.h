#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/field_model.h"

// "/FieldDetailsView": the field reports of one author (the route's "userID"), one date group at a
// time. It opens on the first group of the backend's list, and goes back to the first group of the
// fresh list after a delete; an edit reloads the group shown. Only a report's author may edit or
// delete it.
class FieldDetailsCon : public MslListCon {
  Q_OBJECT
 public:
  FieldDetailsCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  void onInit() override;

  const QString& userId() const { return m_userId; }
  // The date group shown ("No Data" when the author has none).
  const QString& date() const { return m_date; }

  // Selects the first date group, then loads its reports.
  QCoro::Task<> initializeDate();
  QCoro::Task<> reload() override { return initializeDate(); }
  QCoro::Task<> reloadAfterForm() override { return getData(); }
  // The first date group's text (the state then success), or "No Data" (the state fail). Fails
  // when the backend cannot be reached.
  QCoro::Task<QString> fetchLastDate();
  // Loads the reports of the selected date group.
  QCoro::Task<> getData();
  // The date groups, each {"date"}, in the backend's order, whose date contains `filter`; empty
  // when they cannot be had.
  QCoro::Task<QVariantList> getDateGroup(QString filter);
  void setDate(const QString& date);

  QList<FieldModel> reports() const { return platform::recordsOf<FieldModel>(rows()); }
  // True when the signed-in user (the session's "id", as text) wrote `report`.
  bool canEdit(const FieldModel& report) const;

  QCoro::Task<> editReport(const FieldModel& report);
  // {"isEdit": true, "fieldID", "date", "medRepName", "drName", "zone", "region", "items", "notes",
  // "evaluation"}, every value but the flag as text.
  static QVariantMap editArguments(const FieldModel& report);
  // Asks "Are you sure to delete this <representative>?"; "Yes" deletes it.
  void confirmDelete(const FieldModel& report);
  QCoro::Task<> deleteActivity(QString fieldId);

 private:
  using Self = QPointer<FieldDetailsCon>;
  static QCoro::Task<> initialize(Self self);
  static QCoro::Task<QString> lastDate(Self self);
  static QCoro::Task<QVariantList> dateGroups(QPointer<AppHost> host, QString userId, QString filter);

  QString m_userId;
  QString m_date;
};
