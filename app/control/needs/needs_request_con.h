#pragma once

#include "model/class/needsmodal.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class AppHost;

// The help requests raised with daily reports, from either side: a "Medical Rep." sees those they
// raised and can remind the leader asked; anybody else sees those addressed to them and marks
// them done. The side is decided by the position preference at each load.
//
// States: non → loading → success, or the failure kind of the load.
class NeedsRequestCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit NeedsRequestCon(AppHost& host, QObject* parent = nullptr);
  ~NeedsRequestCon() override;

  QString userTopic;  // "user" + the user's id: the topic the user's requests come to
  QString userName;
  QString userPosition;
  StatusRequest statusRequest = StatusRequest::non;
  QList<NeedsModel> needs;  // in reply order

  static const QString kMedicalRep;
  bool isRepresentative() const { return userPosition == kMedicalRep; }

  void onInit() override;
  // Loads the requests of the user's side; a failure shows in statusRequest.
  QCoro::Task<> getData();
  // Marks one request as done; on success thanks the user and reloads.
  QCoro::Task<> needsDone(QString notificationId);
  // Reminds the leader of `request` about it, on the topic it was sent to; the list stays.
  QCoro::Task<> sendReminder(NeedsModel request);

  // The leader's id in a request's topic ("user" + id), or nothing when the topic is missing or
  // malformed.
  static std::optional<QString> leaderId(const NeedsModel& request);

 private:
  using Self = QPointer<NeedsRequestCon>;
  static QCoro::Task<> load(Self self);
  static QCoro::Task<> markDone(Self self, QString notificationId);
  static QCoro::Task<> remind(Self self, NeedsModel request);

  AppHost& m_host;
};
