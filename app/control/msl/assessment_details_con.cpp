/*
 * Shows the assessments of one quartile and starts their adding, editing and deleting. Loading
 * takes two requests in a row: the first fetches the quartile list, whose first text becomes
 * m_quartile, and the second fetches the assessments of m_quartile. getData reads that field when
 * it is called, so a quartile has to be selected beforehand. The quartile menu asks for the same
 * list again on its own and changes neither m_quartile nor the request state.
 */
#include "control/msl/assessment_details_con.h"

#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"
#include "model/class/json_text.h"

#include "platform/tasks/spawn.h"

#include <QJsonArray>

namespace {
const QString kForm = QStringLiteral("/AssessmentFormView");
const QString kNoData = QStringLiteral("No Data");

// The quartile texts of a reply of the quartile list, in its order; empty unless it succeeded.
// Read on a worker.
QStringList quartileTexts(const QJsonObject& reply) {
  QStringList texts;
  if (!crud_detail::isSuccess(reply)) return texts;
  // A missing or non-array "data" converts to an empty array and gives no texts, just as a failed
  // reply does.
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray())
    texts.append(textForm(row.toObject().value(QLatin1String("assessment_quartile"))));
  return texts;
}
}  // namespace

AssessmentDetailsCon::AssessmentDetailsCon(AppHost& host, QObject* parent) : MslListCon(host, parent) {}

void AssessmentDetailsCon::onInit() {
  MslListCon::onInit();
  platform::spawn("loading the assessments", initializeQuartile());
}

QCoro::Task<> AssessmentDetailsCon::initializeQuartile() { return initialize(Self(this)); }

// Static, with a guarded pointer in place of this: the controller can be deleted while a request
// is pending, and self then reads null after the co_await where this would dangle.
QCoro::Task<> AssessmentDetailsCon::initialize(Self self) {
  if (!self) co_return;
  QString latest;
  try {
    latest = co_await self->fetchLastQuartile();
  } catch (const AppException&) {
    // Unreachable: the request layer has shown "No Internet"; the list keeps waiting.
    co_return;
  }
  if (!self) co_return;
  // Must come before getData, which builds its request from m_quartile. When no quartile was found
  // the text is "No Data", and the load still runs with it.
  self->m_quartile = latest;
  co_await self->getData();
}

QCoro::Task<QString> AssessmentDetailsCon::fetchLastQuartile() { return lastQuartile(Self(this)); }

QCoro::Task<QString> AssessmentDetailsCon::lastQuartile(Self self) {
  if (!self) co_return kNoData;
  const QPointer<AppHost> host(&self->host());
  self->statusRequest.set(StatusRequest::loading);
  self->update();
  const std::optional<QStringList> reply =
      co_await CrudUpdate(AppHost::alive(host))
          .postData(msl_requests::assessmentByQuartile(), &quartileTexts);
  if (!self) co_return kNoData;
  const QStringList texts = reply.value_or(QStringList());
  // No reply value, an unsuccessful reply and a successful one without rows are treated alike
  // here.
  if (texts.isEmpty()) {
    self->statusRequest.set(StatusRequest::fail);
    self->update();
    co_return kNoData;
  }
  // The first row is the latest quartile, in the backend's order; the list's load follows.
  self->update();
  co_return texts.first();
}

QCoro::Task<> AssessmentDetailsCon::getData() {
  return loadList<QuartileDetailsModel>(msl_requests::assessmentDetails(m_quartile),
                                        &QuartileDetailsModel::fromJson);
}

// Passes on the host and the search text but not this, so the lookup does not depend on the
// controller staying alive.
QCoro::Task<QVariantList> AssessmentDetailsCon::getQuartileData(QString search) {
  return quartiles(QPointer<AppHost>(&host()), std::move(search));
}

QCoro::Task<QVariantList> AssessmentDetailsCon::quartiles(QPointer<AppHost> host, QString search) {
  std::optional<QStringList> reply;
  try {
    reply = co_await CrudUpdate(AppHost::alive(host))
                .postData(msl_requests::assessmentByQuartile(), &quartileTexts);
  } catch (const AppException&) {
    // The request layer has told the user; the menu offers nothing.
  }
  QVariantList choices;
  // With the search "Q2", "Q2, 2026" is kept and "Q1, 2026" dropped; an empty search keeps every
  // row.
  for (const QString& text : reply.value_or(QStringList()))
    if (text.contains(search)) choices.append(QVariantMap{{QStringLiteral("quartile"), text}});
  co_return choices;
}

void AssessmentDetailsCon::setQuartile(const QString& quartile) {
  m_quartile = quartile;
  update();
}

bool AssessmentDetailsCon::isVisible() const { return Session(host()).position() == QStringLiteral("MSL"); }

QCoro::Task<> AssessmentDetailsCon::addAssessment() { return openForm(kForm); }

// The keys have to match those AssessmentFormController::onInit reads, and "isEditing" has to stay
// a bool, since that method checks its type. The form does not read "aTotal"; it adds up the
// scores itself.
QVariantMap AssessmentDetailsCon::editArguments(const QuartileDetailsModel& a) {
  return {
      {QStringLiteral("isEditing"), true},
      {QStringLiteral("assessmentID"), QString::number(a.id)},
      {QStringLiteral("name"), a.name},
      {QStringLiteral("zone"), a.zone},
      {QStringLiteral("quartile"), a.quartile},
      {QStringLiteral("a1"), QString::number(a.a1)},
      {QStringLiteral("a2"), QString::number(a.a2)},
      {QStringLiteral("a3"), QString::number(a.a3)},
      {QStringLiteral("a4"), QString::number(a.a4)},
      {QStringLiteral("a5"), QString::number(a.a5)},
      {QStringLiteral("a6"), QString::number(a.a6)},
      {QStringLiteral("aTotal"), QString::number(a.total)},
  };
}

QCoro::Task<> AssessmentDetailsCon::editAssessment(const QuartileDetailsModel& assessment) {
  return openForm(kForm, editArguments(assessment));
}

void AssessmentDetailsCon::confirmDelete(const QuartileDetailsModel& assessment) {
  // The id is copied out because the callback runs later, when the referenced assessment may be
  // gone, for example after the list has reloaded.
  const QString id = QString::number(assessment.id);
  askToDelete(
      QStringLiteral("Attention !!"), [this, id] { return deleteAssessment(id); },
      QStringLiteral("Are you sure to delete ") + assessment.name + QStringLiteral(" from assessment?"));
}

QCoro::Task<> AssessmentDetailsCon::deleteAssessment(QString assessmentId) {
  return deleteRecord(msl_requests::assessmentDelete(assessmentId));
}
