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

#include <optional>

class AppHost;

// One user's visit statistics, counted on the client from the user's reports of the last six
// months. Opened without arguments, the signed-in user's own ("Data Analysis"); with {"id",
// "name"} (texts) that user's, titled with the name.
//
// States: loading → loaded (success) or failed (the failure kind); unfiltered ↔ filtered. A range
// is always applied to the last full list loaded, and again to each full list that arrives while
// it is applied: a range confirmed before a reload has come back still holds once it has.
class AnalysisDetailsCon : public platform::Controller {
  Q_OBJECT
 public:
  AnalysisDetailsCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~AnalysisDetailsCon() override;

  // The reports counted: the whole list loaded, or those of the range applied.
  QList<DailyReportModel> reports;
  QString startDate;  // "yyyy-MM-dd", or empty
  QString endDate;
  QString userId;
  QString title;
  StatusRequest statusRequest = StatusRequest::non;
  bool isFiltered = false;
  std::optional<double> minCalls;
  std::optional<double> maxCalls;

  void onInit() override;
  // Loads the user's reports; a failure keeps those held and shows in statusRequest. The backend
  // out of reach leaves the page loading (the request layer has told the user).
  QCoro::Task<> fetchData();

  CountedEntries getChartFieldDate() const;  // reports per day
  int calculateTotalCall() const;
  QString calculateAverage() const;  // reports per day, two decimals ("NaN" without a day)
  double calculateMax();             // the busiest day's count, kept in maxCalls
  double calculateMin();             // the quietest day's count, kept in minCalls
  QString calculateMaxDate() const;  // the days counting maxCalls, joined by " , "
  QString calculateMinDate() const;
  CountedEntries getClass() const;
  CountedEntries getSpeciality() const;
  CountedEntries getRegion() const;
  CountedEntries getSequ() const;
  CountedEntries getItems() const;
  CountedEntries getResponse() const;

  // Keeps the reports of startDate..endDate, both days included; nothing happens while either is
  // empty or is no date. The range holds from the call on (isFiltered); the reports and their
  // counts follow once a worker has made them, and the task completes then. A later range, a reset
  // or a reload makes an earlier range's counts go unused.
  QCoro::Task<> filterData();
  // Drops the range and reloads.
  void resetFilter();

  // Every count the page shows, made together from the reports (on a worker for a load).
  struct Tally {
    CountedEntries days;
    CountedEntries classes;
    CountedEntries specialities;
    CountedEntries regions;
    CountedEntries sequences;
    CountedEntries items;
    CountedEntries responses;
  };
  static Tally tallyOf(const QList<DailyReportModel>& reports);

 private:
  // What a load hands over: the full list, the reports of the range it was made for, their counts.
  struct Loaded {
    QList<DailyReportModel> all;
    QList<DailyReportModel> shown;
    Tally tally;
    bool filtered = false;
    QString startDate;
    QString endDate;
  };
  static QCoro::Task<> load(QPointer<AnalysisDetailsCon> self);
  // Counts the range held (or the whole list) of the last full list on a worker and takes the
  // result, unless something newer was asked for meanwhile.
  static QCoro::Task<> recount(QPointer<AnalysisDetailsCon> self);
  static QList<DailyReportModel> inRange(const QList<DailyReportModel>& all, const QString& startDate,
                                         const QString& endDate);
  void take(Loaded loaded);

  AppHost& m_host;
  QVariant m_arguments;
  QList<DailyReportModel> m_loaded;  // the last full list, which every range is applied to
  Tally m_tally;                     // of `reports`
  quint64 m_counting = 0;            // the latest count asked for; an older one's result is dropped
};
