/*
 * Keeps one user's month of reports as a ready-made table and runs the actions on its rows. onInit
 * settles the user, title and month, then spawns the first load; chooseMonth, a finished edit and
 * a deletion lead to the same load, which numbers itself so that only the newest may replace the
 * table. The coroutines are static and hold a QPointer, tested again before they touch the page
 * after a wait. Row actions take an index into table.reports, which means the same report only
 * until the next table is swapped in.
 */
#include "control/report/mrdailyreportbydatecon.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/session.h"
#include "control/report/database_requests.h"
#include "model/class/json_text.h"
#include "model/design/dialog_with_btn.h"
#include "model/function/page_actions.h"
#include "model/function/report_texts.h"
#include "model/theme/apptheme.h"

#include "platform/net/clock.h"
#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReportMonth, "velmora.report.month")

namespace {
const QString kEdit = QStringLiteral("Edit");
const QString kAnalysis = QStringLiteral("Analysis");
const QString kDelete = QStringLiteral("Delete");

QString argumentText(const QVariantMap& arguments, const char* key) {
  return arguments.value(QLatin1String(key)).toString();
}

// A missing id becomes the word "null", not an empty text: 57 gives "57", no value gives "null".
QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QStringLiteral("null"); }

// The months of a "success" reply, in its order; none for any other. Read on a worker.
QStringList monthsOf(const QJsonObject& reply) {
  QStringList dates;
  if (!crud_detail::isSuccess(reply)) return dates;
  // A "data" that is missing or is no array counts as empty, since toArray() then returns an empty
  // array.
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray())
    dates.append(textForm(row.toObject().value(QLatin1String("formatted_date"))));
  return dates;
}

QVariant monthChoice(const QString& date) {
  QVariantMap choice;
  choice.insert(QStringLiteral("date"), date);
  return choice;
}

// A report's text as the form takes it: absent stays absent.
QVariant formText(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
}  // namespace

MrDailyreportByDateCon::MrDailyreportByDateCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent), m_host(host), m_arguments(std::move(arguments)) {
  // Must be set before onInit, which derives the first month from it.
  createdAt = host.clock().now();
  // The table has its settings reader before any load; each later table is given one by load.
  table = DatabaseByDateTable(settingsReader());
}

// A month of reports may be the last thing holding its tens of thousands of rows.
MrDailyreportByDateCon::~MrDailyreportByDateCon() { platform::releaseInBackground(std::move(table)); }

// The colouring reads the settings when it paints, through the host: the table may be drawn a last
// time after this controller has gone.
DatabaseByDateTable::SettingsReader MrDailyreportByDateCon::settingsReader() {
  // The QPointer turns null with the controller's end, and the reader then answers with default
  // settings instead of touching a dead object.
  const Self owner(this);
  return [owner]() { return owner ? owner->lateEntrySettings() : LateEntrySettings{}; };
}

void MrDailyreportByDateCon::onInit() {
  platform::Controller::onInit();
  const Session session(m_host);
  if (m_arguments.isValid() && !m_arguments.isNull()) {
    const QVariantMap arguments = m_arguments.toMap();
    userID = argumentText(arguments, "id");
    appBarTitle = argumentText(arguments, "name");
  } else {
    userID = session.id().textForm();
    appBarTitle = QStringLiteral("Daily Report");
  }
  // The month as the backend writes its months: an English abbreviation whatever the machine's
  // language.
  lastDate = QLocale(QLocale::English, QLocale::UnitedStates)
                 .toString(createdAt.date(), QStringLiteral("MMM, yyyy"));
  // The signed-in user, even when userID names somebody else; isOwn compares the rows with it to
  // decide on editing and deleting.
  insertedID = session.id().textForm();
  // Every key the colouring reads, and the mode it draws in.
  session.onChanged(this, [this](const QString& key) {
    if (key == SessionKeys::day || key == SessionKeys::hours || key == SessionKeys::color ||
        key == SessionKeys::isDarkMode)
      emit lateEntryChanged();
  });
  session.onCleared(this, [this] { emit lateEntryChanged(); });
  // Comes after the fields above are set, because the request is built from userID and lastDate.
  platform::spawn("loading a month of reports", getData());
}

// Read afresh at every call and kept nowhere, so a repaint after lateEntryChanged draws with the
// new values.
LateEntrySettings MrDailyreportByDateCon::lateEntrySettings() const {
  const Session session(m_host);
  LateEntrySettings settings;
  settings.day = session.day();
  settings.hours = session.hours();
  settings.color = session.color();
  settings.darkMode = isDarkModeInForce();
  return settings;
}

// ---- loading --------------------------------------------------------------------------------------

QCoro::Task<> MrDailyreportByDateCon::getData() { return load(Self(this)); }

QCoro::Task<> MrDailyreportByDateCon::load(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  // Taken before the first wait, so tickets follow the order in which loads start, not the order
  // of the replies. The opening load takes 1; if a month is chosen before it is answered, that
  // load takes 2, and the first finds 1 != 2 and drops its reply.
  const quint64 ticket = ++self->m_latestLoad;
  self->statusRequest = StatusRequest::loading;
  self->update();
  const ApiRequest request = database_requests::reportsOfMonth(self->userID, self->lastDate);
  try {
    CrudUpdate crud(*host);
    RequestResult<QList<DailyReportModel>> result =
        co_await crud.newfetchDataWithModelAndList<DailyReportModel>(request, &DailyReportModel::fromJson);
    // A month chosen since (or a reload) has its own load: this reply is of a month no longer shown.
    if (!self || ticket != self->m_latestLoad) {
      platform::releaseInBackground(std::move(result));
      co_return;
    }
    if (result.isFailure()) {
      self->statusRequest = result.failure();
    } else {
      // The rows, their texts and the grid's order are made on a worker; this thread swaps the
      // finished table in, and the one it replaces is freed on a worker.
      std::function<DatabaseByDateTable()> build = [reports = std::move(result.value()),
                                                    settings = self->settingsReader()]() mutable {
        // The lambda is mutable because it gives its reports away, so it is good for a single
        // call.
        return DatabaseByDateTable(std::move(reports), std::move(settings));
      };
      DatabaseByDateTable made = co_await crud_detail::onWorkerFor(host, std::move(build));
      // Checked a second time because building the table is a wait of its own, during which the
      // page may close or another month be chosen.
      if (!self || ticket != self->m_latestLoad) {
        platform::releaseInBackground(std::move(made));
        co_return;
      }
      // The new table goes in and the old one comes out in one step, and the generation rises
      // before update() below, so a screen that reacts to the update finds both changed.
      platform::releaseInBackground(std::exchange(self->table, std::move(made)));
      ++self->tableGeneration;
      self->statusRequest = StatusRequest::success;
    }
  } catch (const std::exception& error) {
    qCInfo(lcReportMonth) << "a month of reports was not loaded:" << error.what();
  }
  if (self) self->update();
}

QCoro::Task<QVariantList> MrDailyreportByDateCon::getDateList(QString filter) {
  return months(Self(this), std::move(filter));
}

QCoro::Task<QVariantList> MrDailyreportByDateCon::months(Self self, QString filter) {
  QVariantList months;
  if (!self) co_return months;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = database_requests::monthsWithReports(self->userID);
  std::optional<QStringList> reply;
  try {
    CrudUpdate crud(*host);
    reply = co_await crud.postData(request, &monthsOf);
  } catch (const std::exception& error) {
    qCInfo(lcReportMonth) << "the months with reports were not loaded:" << error.what();
    co_return months;
  }
  if (!reply) co_return months;
  // A case-sensitive match anywhere in the text: "Mar" keeps "Mar, 2024", "2024" keeps each month
  // of that year, "mar" drops "Mar, 2024", and an empty filter keeps them all. Only local values
  // are used after the wait, so the list completes even when the page has gone.
  for (const QString& date : std::as_const(*reply))
    if (date.contains(filter)) months.append(monthChoice(date));
  co_return months;
}

// lastDate has to change first, as getData builds its request from it. A load still under way is
// not cancelled; its ticket is merely outdated.
void MrDailyreportByDateCon::chooseMonth(const QString& month) {
  lastDate = month;
  platform::spawn("loading a month of reports", getData());
}

// ---- the row actions ------------------------------------------------------------------------------

const DailyReportModel* MrDailyreportByDateCon::reportAt(int report) const {
  // Null for an index outside the table, such as one left over from a longer month. The pointer
  // leads into table.reports, so it must not be held across a wait: a load may replace the table.
  return report >= 0 && report < table.reports.size() ? &table.reports[report] : nullptr;
}

// False for an index outside the table too, which is why editReport and askDelete need no range
// check of their own.
bool MrDailyreportByDateCon::isOwn(int report) const {
  const DailyReportModel* row = reportAt(report);
  return row && insertedID == idText(row->users_id);
}

QStringList MrDailyreportByDateCon::rowActions(int report) const {
  // An index without a report offers nothing, not even the analysis that each real row has.
  if (!reportAt(report)) return {};
  if (isOwn(report)) return {kEdit, kAnalysis, kDelete};
  return {kAnalysis};
}

QCoro::Task<> MrDailyreportByDateCon::editReport(int report) { return edit(Self(this), report); }

QCoro::Task<> MrDailyreportByDateCon::edit(Self self, int report) {
  // Ownership is tested here as well as in rowActions, so a call for somebody else's row ends
  // before the form opens.
  if (!self || !self->isOwn(report)) co_return;
  platform::Router* router = self->m_host.router();
  if (!router) co_return;
  // A reference into the table, used up before the wait below; a load that finishes while the form
  // is open would leave it dangling.
  const DailyReportModel& row = self->table.reports[report];
  QVariantMap arguments;
  arguments.insert(QStringLiteral("isEdit"), true);
  arguments.insert(QStringLiteral("reportid"), idText(row.report_id));
  // A missing or invalid date goes as a null QVariant. A valid one is turned to local time before
  // its day is taken: 22:30 UTC belongs to the next day on a machine two hours ahead.
  arguments.insert(QStringLiteral("date"),
                   row.report_fieldate && row.report_fieldate->isValid()
                       ? QVariant(reportDayText(row.report_fieldate->toLocalTime().date()))
                       : QVariant());
  arguments.insert(QStringLiteral("drname"), formText(row.report_drname));
  arguments.insert(QStringLiteral("zone"), formText(row.report_zone));
  arguments.insert(QStringLiteral("sequence"), formText(row.report_sequence));
  arguments.insert(QStringLiteral("items"), formText(row.report_items));
  arguments.insert(QStringLiteral("responses"), formText(row.report_responses));
  arguments.insert(QStringLiteral("visit"), formText(row.report_visited));
  arguments.insert(QStringLiteral("need"), formText(row.report_needs));
  arguments.insert(QStringLiteral("issue"), formText(row.report_issue_description));
  arguments.insert(QStringLiteral("note"), formText(row.report_note));
  const QVariant result = co_await router->toNamed(QStringLiteral("/dailyreportform"), arguments);
  // An invalid QVariant reads as an empty text, so it counts as not done and costs no reload.
  if (!self || result.toString() != QLatin1String("done")) co_return;
  co_await load(self);
}

// Works for any row, own or not, and reloads nothing afterwards, as the route's result is not
// looked at.
void MrDailyreportByDateCon::openAnalysis(int report) {
  const DailyReportModel* row = reportAt(report);
  platform::Router* router = m_host.router();
  if (!row || !router) return;
  QVariantMap arguments;
  arguments.insert(QStringLiteral("drid"), idText(row->dr_id));
  arguments.insert(QStringLiteral("name"), formText(row->report_drname));
  platform::spawn("opening a doctor's analysis",
                  router->toNamed(QStringLiteral("/DrAnalysisView"), arguments));
}

void MrDailyreportByDateCon::askDelete(int report) {
  if (!isOwn(report)) return;
  const DailyReportModel& row = table.reports[report];
  // Copied out before the dialog opens: by the time "Yes" is pressed the index may stand for
  // another report, so the deletion goes by id.
  const QString reportId = idText(row.report_id);
  DialogWithBtnOptions options;
  options.desc = QStringLiteral("Are sure to delete ") + row.report_drname.value_or(QStringLiteral("null")) +
                 QStringLiteral(" from the datatbase?");
  const Self self(this);
  const QPointer<AppHost> host(&m_host);
  // The dialog may be answered after the page has gone, so both answers hold guarded pointers and
  // do nothing once theirs is null.
  dialogWithBtn(
      m_host, DialogKind::infoReverse, QStringLiteral("Attention !!"), QStringLiteral("Yes"),
      [self, reportId] {
        if (self) platform::spawn("deleting a report", self->deletPost(reportId));
      },
      QStringLiteral("No"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      },
      options);
}

QCoro::Task<> MrDailyreportByDateCon::deletPost(QString reportId) {
  return deleteReport(Self(this), std::move(reportId));
}

QCoro::Task<> MrDailyreportByDateCon::deleteReport(Self self, QString reportId) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  const ApiRequest request = database_requests::deleteReport(reportId);
  try {
    CrudUpdate crud(*host);
    co_await crud.functionWithDialog(request, QStringLiteral("The selection has been deleted"));
  } catch (const std::exception& error) {
    // Refused, or the backend out of reach (the request layer has said so): nothing was deleted,
    // and the rows stay as they are.
    qCInfo(lcReportMonth) << "a report was not deleted:" << error.what();
    co_return;
  }
  // Without the page there is nothing to reload, and the deletion stands.
  if (!self) co_return;
  // Reads lastDate anew, so a month chosen while the deletion ran is the one loaded.
  co_await load(self);
}
