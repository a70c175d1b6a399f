#pragma once

#include "control/report/database_by_date_table.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class AppHost;

// One user's reports of one month, the report database's grid. Opened without arguments it shows
// the signed-in user's own reports ("Daily Report"); with {"id", "name"} (texts) that user's, titled
// with the name. It opens on the month of the moment it is made and loads by itself once
// registered.
//
// The user's own rows (the report's "users_id" is the session's "id") offer "Edit", "Analysis"
// and "Delete"; every other row offers "Analysis" alone.
class MrDailyreportByDateCon : public platform::Controller {
  Q_OBJECT
 public:
  MrDailyreportByDateCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~MrDailyreportByDateCon() override;

  DatabaseByDateTable table;
  StatusRequest statusRequest = StatusRequest::loading;
  QString userID;
  QString insertedID;
  QString appBarTitle;
  QString lastDate;  // the month shown, "MMM, yyyy" (Mar, 2024)
  QDateTime createdAt;
  // Counts the tables loaded, so that a screen knows when `table` was replaced.
  int tableGeneration = 0;

  void onInit() override;

  // Loads the month of lastDate into a new table. A failure keeps the rows shown and puts its
  // kind in statusRequest; the backend out of reach leaves the state as it was. When loads overlap
  // (two months chosen in quick succession, a reload after an edit), the last one started decides:
  // the reply to an earlier one is dropped, whenever it comes.
  QCoro::Task<> getData();
  // The months that have reports, as maps {"date": "MMM, yyyy"} in the backend's order, those whose
  // text contains `filter`; none when the backend refuses or fails.
  QCoro::Task<QVariantList> getDateList(QString filter);
  // Shows `month` (a "date" of getDateList) and loads it.
  void chooseMonth(const QString& month);
  // Deletes the report and, once the backend has said so, reloads the month. A refusal, or the
  // backend out of reach, deletes nothing and reloads nothing.
  QCoro::Task<> deletPost(QString reportId);

  // What a row offers, for the report at `report` in table.reports: "Edit", "Analysis", "Delete"
  // on the user's own rows, "Analysis" on any other.
  QStringList rowActions(int report) const;
  bool isOwn(int report) const;
  // The row actions. Edit opens the report form on the report and reloads the month when the form
  // closes with "done"; analysis opens the doctor's visit analysis; delete asks first.
  QCoro::Task<> editReport(int report);
  void openAnalysis(int report);
  void askDelete(int report);

  // The late-entry settings of this moment, read from the session and the mode in force.
  LateEntrySettings lateEntrySettings() const;

 signals:
  // The late-entry settings or the mode changed: the grid repaints its timestamps.
  void lateEntryChanged();

 private:
  using Self = QPointer<MrDailyreportByDateCon>;
  static QCoro::Task<> load(Self self);
  static QCoro::Task<QVariantList> months(Self self, QString filter);
  static QCoro::Task<> deleteReport(Self self, QString reportId);
  static QCoro::Task<> edit(Self self, int report);
  const DailyReportModel* reportAt(int report) const;
  DatabaseByDateTable::SettingsReader settingsReader();

  AppHost& m_host;
  QVariant m_arguments;
  quint64 m_latestLoad = 0;  // the last load started
};
