// The MSL staff's training sessions with the representatives over the last months, dated back from
// the demo's start: the trainees (one row each), a trainee's summary counted from his sessions, and
// the sessions themselves, added, edited and deleted by id.
#include "demo_backend.h"
#include "demo_replies.h"

#include <QJsonArray>

namespace demo {

namespace {
// Answers requests about training sessions from a list in the backend's state, seeded with five on
// first use. One handler gives a row per trainee, another folds a trainee's sessions into one
// summary through summaryOf, and a third lists them singly. A session holds a timestamp, by which
// the summary finds the last one, and a separate date text, which the summary shows. Insert takes
// both from the request, while edit changes the date text and not the timestamp, so an edit does
// not alter which session counts as last.
struct DemoTraining {
  qint64 id = 0;
  qint64 userId = 0;
  QDateTime timestamp;
  QString date;
  QString name;
  QString zone;
  QString product;
  QString type;
  // Enters the average only when the type contains "Role Play"; the seeds without it carry 0.
  qint64 evaluation = 0;
  QString trainer;

  QJsonObject row() const {
    return {
        {QStringLiteral("training_id"), id},
        {QStringLiteral("training_user_id"), userId},
        {QStringLiteral("training_timestamp"), timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("training_date"), date},
        {QStringLiteral("training_name"), name},
        {QStringLiteral("training_zone"), zone},
        {QStringLiteral("training_product"), product},
        {QStringLiteral("training_type"), type},
        {QStringLiteral("training_evaluation"), evaluation},
        {QStringLiteral("training_trainer"), trainer},
    };
  }
};

struct Trainings {
  QList<DemoTraining> list;
  qint64 nextId = 1;
  // Marks the seeding as done even after the sessions are deleted, so they do not come back.
  bool seeded = false;
};

QString dayText(const QDate& day) {
  // No padding: 7 March 2025 gives "2025-3-7". Seeded sessions get their date text here; inserted
  // ones keep the text of the form.
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

Trainings& trainings(const DemoBackend& backend) {
  Trainings& state = backend.state<Trainings>();
  if (state.seeded) return state;
  state.seeded = true;
  const DemoData& data = backend.data();
  const DemoUser& msl = userWithEmail(data.users, accounts::kMsl);
  const DemoUser& junior = userWithEmail(data.users, accounts::kMslJunior);
  const DemoUser& rep = userWithEmail(data.users, accounts::kRepresentative);
  const DemoUser& baghdad = userWithEmail(data.users, accounts::kRepresentativeBaghdad);
  const QDateTime now = backend.startedAt();
  struct Seed {
    const DemoUser* trainee;
    const DemoUser* trainer;
    int daysBack;
    const char* type;
    qint64 evaluation;
  };
  // Oldest first, so for the seeds the session nearest the end of the list, which training_data
  // picks, is also the latest by timestamp, which summaryOf picks.
  const QList<Seed> seeds{
      {&rep, &msl, 60, "Training", 0},         {&rep, &msl, 35, "Training, Role Play", 7},
      {&baghdad, &junior, 28, "Role Play", 8}, {&rep, &junior, 12, "Role Play", 9},
      {&baghdad, &msl, 6, "Training", 0},
  };
  int index = 0;
  for (const Seed& seed : seeds) {
    const QDateTime at = now.addDays(-seed.daysBack);
    // The start moves on by one with each seed, 0, 1, 2, 0, 1, so neighbouring sessions cover
    // different products; mid() takes fewer than two when the list ends.
    const QString product = data.products.mid(index++ % 3, 2).join(QStringLiteral(", "));
    // Filled by position in the order of DemoTraining's fields; the day text comes from the same
    // moment as the timestamp.
    state.list.append({state.nextId++, seed.trainee->id, at, dayText(at.date()), seed.trainee->name,
                       seed.trainee->zone, product, QString::fromUtf8(seed.type), seed.evaluation,
                       seed.trainer->name});
  }
  return state;
}

DemoTraining* trainingWithId(Trainings& state, const QString& id) {
  // Text comparison again: "3" finds session 3, "03" finds none.
  for (DemoTraining& training : state.list)
    if (QString::number(training.id) == id) return &training;
  return nullptr;
}

// The summary row of one trainee's sessions: their kinds and products joined, the average of the
// role-play evaluations, the last session's day.
QJsonObject summaryOf(const QList<const DemoTraining*>& sessions) {
  // Repeats are kept: the first trainee's three seeds join to "Training, Training, Role Play, Role
  // Play".
  QStringList types;
  QStringList items;
  qint64 sum = 0;
  int rolePlays = 0;
  // first() needs a non-empty list; training_details answers failure before it would pass an empty
  // one.
  const DemoTraining* last = sessions.first();
  for (const DemoTraining* session : sessions) {
    types.append(session->type);
    items.append(session->product);
    // A mixed session, "Training, Role Play", counts too. Sessions of training alone are left out,
    // so their 0 does not pull the average down.
    if (session->type.contains(QLatin1String("Role Play"))) {
      sum += session->evaluation;
      ++rolePlays;
    }
    // Strictly later, so among equal timestamps the session that comes first in the list is kept.
    if (session->timestamp > last->timestamp) last = session;
  }
  QJsonObject row{
      {QStringLiteral("concatenated_type"), types.join(QStringLiteral(", "))},
      {QStringLiteral("concatenated_item"), items.join(QStringLiteral(", "))},
      {QStringLiteral("training_name"), last->name},
      {QStringLiteral("training_zone"), last->zone},
      {QStringLiteral("training_date"), last->date},
      {QStringLiteral("training_user_id"), last->userId},
  };
  // Without a role play the key is left out, which also avoids dividing by 0. The cast keeps the
  // fraction: evaluations 7 and 9 give "8.0000", 7 and 8 give "7.5000".
  if (rolePlays > 0)
    row.insert(QStringLiteral("average_evaluation"), QString::number(double(sum) / rolePlays, 'f', 4));
  return row;
}
}  // namespace

namespace features {

void msl_trainings(DemoBackend& backend) {
  const DemoBackend* demo = &backend;
  // One row per trainee: his latest session.
  backend.on(QStringLiteral("msl/training_data.php"), kTenant, [demo](const DemoBackend::Request&) {
    QList<qint64> seen;
    QJsonArray rows;
    const QList<DemoTraining>& list = trainings(*demo).list;
    // From the end, so the session added last stands for its trainee. The seeds give session 5,
    // then session 4.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
      if (seen.contains(it->userId)) continue;
      seen.append(it->userId);
      rows.append(it->row());
    }
    return rows.isEmpty() ? failure() : success(rows);
  });
  backend.on(QStringLiteral("msl/training_details.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const qint64 user = request.field(QStringLiteral("userID")).toLongLong();
               // Pointers into the stored list, good because nothing adds or removes a session
               // before summaryOf has read them.
               QList<const DemoTraining*> sessions;
               for (const DemoTraining& training : trainings(*demo).list)
                 if (training.userId == user) sessions.append(&training);
               if (sessions.isEmpty()) return failure();
               return success(QJsonArray{summaryOf(sessions)});
             });
  backend.on(QStringLiteral("msl/training_more_details.php"), kTenant,
             [demo](const DemoBackend::Request& request) {
               const qint64 user = request.field(QStringLiteral("userID")).toLongLong();
               QJsonArray rows;
               // In the order they were added, not sorted by timestamp.
               for (const DemoTraining& training : trainings(*demo).list)
                 if (training.userId == user) rows.append(training.row());
               return rows.isEmpty() ? failure() : success(rows);
             });
  backend.on(QStringLiteral("msl/training_insert.php"), kTenant, [demo](const DemoBackend::Request& request) {
    Trainings& state = trainings(*demo);
    DemoTraining training;
    training.id = state.nextId++;
    training.userId = request.field(QStringLiteral("userID")).toLongLong();
    // The same format that row() writes, so a timestamp taken from a row can be read back.
    training.timestamp = QDateTime::fromString(request.field(QStringLiteral("timeStamp")),
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The fallback is the clock at the time of the request, not the backend's start, so summaryOf
    // has a valid time to compare.
    if (!training.timestamp.isValid()) training.timestamp = QDateTime::currentDateTime();
    training.date = request.field(QStringLiteral("date"));
    training.name = request.field(QStringLiteral("name"));
    training.zone = request.field(QStringLiteral("zone"));
    training.product = request.field(QStringLiteral("products"));
    training.type = request.field(QStringLiteral("type"));
    training.evaluation = request.field(QStringLiteral("evaluation")).toLongLong();
    training.trainer = request.field(QStringLiteral("trainer"));
    state.list.append(training);
    return success();
  });
  backend.on(QStringLiteral("msl/training_edit.php"), kTenant, [demo](const DemoBackend::Request& request) {
    DemoTraining* training = trainingWithId(trainings(*demo), request.field(QStringLiteral("trainingID")));
    if (!training) return failure();
    // Trainee, name, zone, trainer and timestamp stay as inserted.
    training->date = request.field(QStringLiteral("date"));
    training->product = request.field(QStringLiteral("products"));
    training->type = request.field(QStringLiteral("type"));
    training->evaluation = request.field(QStringLiteral("evaluation")).toLongLong();
    return success();
  });
  backend.on(QStringLiteral("msl/training_delete.php"), kTenant, [demo](const DemoBackend::Request& request) {
    Trainings& state = trainings(*demo);
    const DemoTraining* training = trainingWithId(state, request.field(QStringLiteral("trainingID")));
    if (!training) return failure();
    // Tests for the very session found, so the lambda needs a reference and not a copy.
    state.list.removeIf([training](const DemoTraining& t) { return &t == training; });
    return success();
  });
}

}  // namespace features
}  // namespace demo
