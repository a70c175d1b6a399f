/*
 * Lists the sessions of the one trainee given by the route and starts their edit or deletion. The
 * user id is read once, in the constructor, and getData asks with it at each load; loading,
 * opening the form and deleting go through MslListCon's helpers.
 */
#include "control/msl/training_more_details_con.h"

#include "control/msl/msl_requests.h"

#include "platform/tasks/spawn.h"

TrainingMoreDetailsCon::TrainingMoreDetailsCon(AppHost& host, QVariant arguments, QObject* parent)
    : MslListCon(host, parent), m_userId(arguments.toMap().value(QStringLiteral("userID")).toString()) {}

void TrainingMoreDetailsCon::onInit() {
  MslListCon::onInit();
  platform::spawn("loading a trainee's sessions", getData());
}

QCoro::Task<> TrainingMoreDetailsCon::getData() {
  return loadList<TrainingDataModel>(msl_requests::trainingMoreDetails(m_userId),
                                     &TrainingDataModel::fromJson);
}

QVariantMap TrainingMoreDetailsCon::editArguments(const TrainingDataModel& session) {
  // The keys must match those TrainingFormCon::onInit reads. The flag stays a bool because the
  // form tests its type; an evaluation of 7 travels as "7".
  return {
      {QStringLiteral("isEdit"), true},
      {QStringLiteral("trainingID"), QString::number(session.id)},
      {QStringLiteral("date"), session.date},
      {QStringLiteral("product"), session.product},
      {QStringLiteral("type"), session.type},
      {QStringLiteral("evaluation"), QString::number(session.evaluation)},
  };
}

QCoro::Task<> TrainingMoreDetailsCon::editSession(const TrainingDataModel& session) {
  return openForm(QStringLiteral("/MSLTrainingFormView"), editArguments(session));
}

void TrainingMoreDetailsCon::confirmDelete(const TrainingDataModel& session) {
  // The callback keeps its own copy of the id, as the session reference may not outlive this call.
  const QString id = QString::number(session.id);
  askToDelete(
      QStringLiteral("Attention !!"), [this, id] { return deleteData(id); },
      QStringLiteral("Are you sure to delete?"), DialogKind::question);
}

QCoro::Task<> TrainingMoreDetailsCon::deleteData(QString trainingId) {
  return deleteRecord(msl_requests::trainingDelete(trainingId));
}
