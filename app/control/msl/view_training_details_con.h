#pragma once

#include "model/class/statusrequest.h"
#include "model/msl/training_summary.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

class AppHost;

// "/ViewTrainingDetailsView": one trainee's summary (the route's "id"), loaded once when the
// screen is built; edits made further on do not change it.
class ViewTrainingDetailsCon : public platform::Controller {
  Q_OBJECT
 public:
  ViewTrainingDetailsCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  // loading while it asks; success with the summaries (none when the reply was not "success");
  // fail when the backend could not be reached or refused (the no-data picture).
  platform::Observable<StatusRequest> statusRequest;
  const QList<TrainingSummary>& summaries() const { return m_summaries; }

  void onInit() override;
  QCoro::Task<> getConcat();
  // Opens the trainee's sessions ("userID", "name").
  void openSessions(const TrainingSummary& summary);

 private:
  using Self = QPointer<ViewTrainingDetailsCon>;
  static QCoro::Task<> concat(Self self);

  AppHost& m_host;
  QString m_userId;
  QList<TrainingSummary> m_summaries;
};
