/*
 * Loads the reports on one doctor and derives the summary texts and counts from that single list.
 * getDrData starts load, which replaces the list in one step once the rows have come and calls
 * update before the request and after its outcome. The getters compute from the list at each call,
 * so before the first load they see an empty one. First and last visit are taken by position, so
 * the list has to keep the backend's order.
 */
#include "control/chart/dr_analysis_con.h"

#include "app_host.h"
#include "control/chart/chart_requests.h"
#include "control/crud/crud.h"
#include "model/function/report_texts.h"

#include "platform/tasks/release_in_background.h"

namespace {
const QString kAbsent = QStringLiteral("null");

QString visitText(const DailyReportModel& report) {
  // The day is taken after conversion to local time: a visit at 22:30 UTC on the 1st reads as the
  // 2nd at UTC+3.
  const QString day = report.report_fieldate && report.report_fieldate->isValid()
                          ? reportDayText(report.report_fieldate->toLocalTime().date())
                          : kAbsent;
  return day + QStringLiteral(" by ") + report.report_usersname.value_or(kAbsent);
}
}  // namespace

DrAnalysisCon::DrAnalysisCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      m_host(host),
      m_doctorId(arguments.toMap().value(QStringLiteral("drid")).toString()) {}

// A long list of reports is freed on a worker when the page goes.
DrAnalysisCon::~DrAnalysisCon() { platform::releaseInBackground(std::move(reports)); }

QCoro::Task<> DrAnalysisCon::getDrData() { return load(QPointer<DrAnalysisCon>(this)); }

QCoro::Task<> DrAnalysisCon::load(QPointer<DrAnalysisCon> self) {
  if (!self) co_return;
  // Taken before the first wait, so the request reaches the host without going through the page,
  // which may close meanwhile.
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = chart_requests::doctorVisits(self->m_doctorId);
  try {
    CrudUpdate crud(*host);
    QList<DailyReportModel> rows =
        co_await crud.fetchDataWithModelAndList<DailyReportModel>(request, &DailyReportModel::fromJson);
    if (!self) co_return;
    self->reports = std::move(rows);
    self->statusRequest = StatusRequest::success;
  } catch (...) {
    // A closed page has no status to set, but the error is still rethrown, so the awaiting caller
    // learns of the failure either way.
    if (self) {
      self->statusRequest = StatusRequest::fail;
      self->update();
    }
    throw;
  }
  self->update();
}

CountedEntries DrAnalysisCon::getMedSummary() const {
  return countByValue(reports, &DailyReportModel::report_usersname);
}

CountedEntries DrAnalysisCon::getItemSummary() const {
  return countByToken(reports, &DailyReportModel::report_items);
}

CountedEntries DrAnalysisCon::getResponseSummary() const {
  return countByToken(reports, &DailyReportModel::report_responses);
}

QString DrAnalysisCon::visitCountText() const {
  return QString::number(reports.size()) + QStringLiteral(" times");
}

QString DrAnalysisCon::lastNote() const {
  // The empty check has to come first, as last() needs an element. A last report without a note
  // gives "null", not an earlier report's note.
  return reports.isEmpty() ? kAbsent : reports.last().report_note.value_or(kAbsent);
}

QString DrAnalysisCon::firstVisitText() const {
  return reports.isEmpty() ? kAbsent : visitText(reports.first());
}

QString DrAnalysisCon::lastVisitText() const {
  return reports.isEmpty() ? kAbsent : visitText(reports.last());
}
