#include "control/chart/analysis_details_con.h"

#include "app_host.h"
#include "control/chart/chart_requests.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"

#include "platform/tasks/on_worker.h"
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
  platform::releaseInBackground(std::move(reports), std::move(m_loaded), std::move(m_tally));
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
    if (!self) {
      // The page went while the list came: its records are freed on a worker.
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      // A user's six months run to tens of thousands of reports: the range and the counts are
      // made on a worker, and taken here in one step.
      Loaded loaded{.all = std::move(result.value()),
                    .filtered = self->isFiltered,
                    .startDate = self->startDate,
                    .endDate = self->endDate};
      std::function<Loaded()> work = [loaded = std::move(loaded)]() mutable {
        if (loaded.filtered)
          loaded.shown = inRange(loaded.all, loaded.startDate, loaded.endDate);
        else
          loaded.shown = loaded.all;
        loaded.tally = tallyOf(loaded.shown);
        return std::move(loaded);
      };
      QCoro::Task<Loaded> making = platform::onWorker<Loaded>(std::move(work));
      Loaded made = co_await std::move(making);
      if (!self) {
        platform::releaseInBackground(std::move(made));
        co_return;
      }
      self->take(std::move(made));
    }
  } catch (const std::exception& error) {
    qCInfo(lcStatistics) << "the visit statistics were not loaded:" << error.what();
  }
  if (self) self->update();
}

void AnalysisDetailsCon::take(Loaded loaded) {
  const bool stale = loaded.filtered != isFiltered ||
                     (isFiltered && (loaded.startDate != startDate || loaded.endDate != endDate));
  platform::releaseInBackground(std::exchange(m_loaded, std::move(loaded.all)));
  statusRequest = StatusRequest::success;
  if (stale) {
    // A range applied or dropped while the worker counted holds for the list that has just come:
    // it is counted again, and the page shows the last counts meanwhile.
    platform::spawn("counting the visit statistics", recount(QPointer<AnalysisDetailsCon>(this)));
    platform::releaseInBackground(std::move(loaded.shown), std::move(loaded.tally));
    return;
  }
  // This list's counts are newer than any range counted over the list before it.
  ++m_counting;
  platform::releaseInBackground(std::exchange(reports, std::move(loaded.shown)),
                                std::exchange(m_tally, std::move(loaded.tally)));
}

QCoro::Task<> AnalysisDetailsCon::recount(QPointer<AnalysisDetailsCon> self) {
  if (!self) co_return;
  const quint64 asked = ++self->m_counting;
  struct Counted {
    QList<DailyReportModel> shown;
    Tally tally;
  };
  std::function<Counted()> work = [all = self->m_loaded, filtered = self->isFiltered, start = self->startDate,
                                   end = self->endDate] {
    Counted counted;
    counted.shown = filtered ? inRange(all, start, end) : all;
    counted.tally = tallyOf(counted.shown);
    return counted;
  };
  Counted counted = co_await platform::onWorker<Counted>(std::move(work));
  if (!self || asked != self->m_counting) {
    platform::releaseInBackground(std::move(counted));
    co_return;
  }
  platform::releaseInBackground(std::exchange(self->reports, std::move(counted.shown)),
                                std::exchange(self->m_tally, std::move(counted.tally)));
  self->update();
}

AnalysisDetailsCon::Tally AnalysisDetailsCon::tallyOf(const QList<DailyReportModel>& reports) {
  return Tally{.days = countByDay(reports),
               .classes = countByValue(reports, &DailyReportModel::report_class),
               .specialities = countByValue(reports, &DailyReportModel::report_speciality),
               .regions = countByValue(reports, &DailyReportModel::report_region),
               .sequences = countByValue(reports, &DailyReportModel::report_sequence),
               .items = countByToken(reports, &DailyReportModel::report_items),
               .responses = countByToken(reports, &DailyReportModel::report_responses)};
}

CountedEntries AnalysisDetailsCon::getChartFieldDate() const { return m_tally.days; }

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

CountedEntries AnalysisDetailsCon::getClass() const { return m_tally.classes; }

CountedEntries AnalysisDetailsCon::getSpeciality() const { return m_tally.specialities; }

CountedEntries AnalysisDetailsCon::getRegion() const { return m_tally.regions; }

CountedEntries AnalysisDetailsCon::getSequ() const { return m_tally.sequences; }

CountedEntries AnalysisDetailsCon::getItems() const { return m_tally.items; }

CountedEntries AnalysisDetailsCon::getResponse() const { return m_tally.responses; }

QList<DailyReportModel> AnalysisDetailsCon::inRange(const QList<DailyReportModel>& all,
                                                    const QString& startDate, const QString& endDate) {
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

QCoro::Task<> AnalysisDetailsCon::filterData() {
  if (startDate.isEmpty() || endDate.isEmpty() || !dayStart(startDate) || !dayStart(endDate))
    return []() -> QCoro::Task<> { co_return; }();
  isFiltered = true;
  // Thousands of reports are kept and counted on a worker; a list that comes meanwhile is counted
  // for this range too.
  return recount(QPointer<AnalysisDetailsCon>(this));
}

void AnalysisDetailsCon::resetFilter() {
  startDate.clear();
  endDate.clear();
  // A range still being counted is not applied over the reload.
  ++m_counting;
  platform::spawn("reloading the visit statistics", fetchData());
  isFiltered = false;
  update();
}
