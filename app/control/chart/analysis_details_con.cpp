#include "control/chart/analysis_details_con.h"

#include "app_host.h"
#include "control/chart/chart_requests.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStatistics, "velmora.report.statistics")

namespace {
// A range end as the range test reads it: the day at local midnight; nothing for a text that is no
// date.
std::optional<QDateTime> dayStart(const QString& text) {
  const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) return std::nullopt;
  return day.startOfDay();
}
}  // namespace

AnalysisDetailsCon::AnalysisDetailsCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent), m_host(host), m_arguments(std::move(arguments)) {}

// A long list of reports is freed on a worker when the page goes.
AnalysisDetailsCon::~AnalysisDetailsCon() {
  platform::releaseInBackground(std::move(reports), std::move(m_loaded));
}

void AnalysisDetailsCon::onInit() {
  platform::Controller::onInit();
  if (m_arguments.isValid() && !m_arguments.isNull()) {
    const QVariantMap arguments = m_arguments.toMap();
    userId = arguments.value(QStringLiteral("id")).toString();
    title = arguments.value(QStringLiteral("name")).toString();
  } else {
    userId = Session(m_host).id().textForm();
    title = QStringLiteral("Data Analysis");
  }
  platform::spawn("loading the visit statistics", fetchData());
}

QCoro::Task<> AnalysisDetailsCon::fetchData() { return load(QPointer<AnalysisDetailsCon>(this)); }

QCoro::Task<> AnalysisDetailsCon::load(QPointer<AnalysisDetailsCon> self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = chart_requests::userReports(self->userId);
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<DailyReportModel>> result =
        co_await crud.newfetchDataWithModelAndList<DailyReportModel>(request, &DailyReportModel::fromJson);
    if (!self) co_return;
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      self->m_loaded = std::move(result.value());
      // A range applied meanwhile holds for the list that has just come.
      self->reports = self->isFiltered ? self->inRange(self->m_loaded) : self->m_loaded;
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    qCInfo(lcStatistics) << "the visit statistics were not loaded:" << error.what();
  }
  if (self) self->update();
}

CountedEntries AnalysisDetailsCon::getChartFieldDate() const { return countByDay(reports); }

int AnalysisDetailsCon::calculateTotalCall() const { return int(reports.size()); }

QString AnalysisDetailsCon::calculateAverage() const {
  return realText(averagePerDay(getChartFieldDate()), 2);
}

double AnalysisDetailsCon::calculateMax() {
  maxCalls = largestCount(getChartFieldDate());
  return *maxCalls;
}

double AnalysisDetailsCon::calculateMin() {
  minCalls = smallestCount(getChartFieldDate());
  return *minCalls;
}

QString AnalysisDetailsCon::calculateMaxDate() const { return daysWithCount(getChartFieldDate(), maxCalls); }

QString AnalysisDetailsCon::calculateMinDate() const { return daysWithCount(getChartFieldDate(), minCalls); }

CountedEntries AnalysisDetailsCon::getClass() const {
  return countByValue(reports, &DailyReportModel::report_class);
}

CountedEntries AnalysisDetailsCon::getSpeciality() const {
  return countByValue(reports, &DailyReportModel::report_speciality);
}

CountedEntries AnalysisDetailsCon::getRegion() const {
  return countByValue(reports, &DailyReportModel::report_region);
}

CountedEntries AnalysisDetailsCon::getSequ() const {
  return countByValue(reports, &DailyReportModel::report_sequence);
}

CountedEntries AnalysisDetailsCon::getItems() const {
  return countByToken(reports, &DailyReportModel::report_items);
}

CountedEntries AnalysisDetailsCon::getResponse() const {
  return countByToken(reports, &DailyReportModel::report_responses);
}

QList<DailyReportModel> AnalysisDetailsCon::inRange(const QList<DailyReportModel>& all) const {
  const std::optional<QDateTime> start = dayStart(startDate);
  const std::optional<QDateTime> end = dayStart(endDate);
  QList<DailyReportModel> kept;
  if (!start || !end) return kept;
  for (const DailyReportModel& report : all) {
    if (!report.report_fieldate) continue;
    const QDateTime& day = *report.report_fieldate;
    if (day == *start || day == *end || (day > *start && day < *end)) kept.append(report);
  }
  return kept;
}

void AnalysisDetailsCon::filterData() {
  if (startDate.isEmpty() || endDate.isEmpty() || !dayStart(startDate) || !dayStart(endDate)) return;
  reports = inRange(m_loaded);
  isFiltered = true;
  update();
}

void AnalysisDetailsCon::resetFilter() {
  startDate.clear();
  endDate.clear();
  platform::spawn("reloading the visit statistics", fetchData());
  isFiltered = false;
  update();
}
