#pragma once

#include "model/class/daily_report_model.h"
#include "model/class/statusrequest.h"
#include "model/function/visit_counting.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class AppHost;

// One doctor's visits, counted on the client from every report on the doctor. Opened with
// {"drid": the doctor's id, "name": the doctor's name}, both texts. The backend sends the reports
// from the earliest visit to the latest: the first is the first visit, the last the last one.
class DrAnalysisCon : public platform::Controller {
  Q_OBJECT
 public:
  DrAnalysisCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~DrAnalysisCon() override;

  QList<DailyReportModel> reports;
  // loading while getDrData runs, then success or fail.
  StatusRequest statusRequest = StatusRequest::loading;

  // Loads the doctor's reports into `reports`; fails (and leaves them) when the load fails.
  QCoro::Task<> getDrData();

  CountedEntries getMedSummary() const;       // reports per representative
  CountedEntries getItemSummary() const;      // mentions per product
  CountedEntries getResponseSummary() const;  // mentions per response

  // The summary card's values: "{n} times", the note of the last visit, and the first and last
  // visit as "yyyy-MM-dd by {representative}" ("null" for what a report leaves out).
  QString visitCountText() const;
  QString lastNote() const;
  QString firstVisitText() const;
  QString lastVisitText() const;

 private:
  static QCoro::Task<> load(QPointer<DrAnalysisCon> self);

  AppHost& m_host;
  QString m_doctorId;
};
