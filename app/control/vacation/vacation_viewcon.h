#pragma once

#include "control/vacation/vacation_data_table.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class AppHost;

// The vacation requests the signed-in user sees, and the two-step decision on them: a zone leader
// (rule "1") writes the first decision, any other user but a field user the final one. The
// requester is told of every decision taken; the company-wide users of a first approval.
//
// Loading: a field user's own requests, a zone leader's zone's, everybody's for the others. The
// state is loading while a load or a decision runs, then success or the failure kind.
class VacationViewcon : public platform::Controller {
  Q_OBJECT
 public:
  explicit VacationViewcon(AppHost& host, QObject* parent = nullptr);
  ~VacationViewcon() override;

  QString userRule;
  QString userZone;
  QString userID;
  StatusRequest statusRequest = StatusRequest::loading;
  VacationDataTable table;
  // table.vacations made ready for the grid: on a worker for a load, taken with the table.
  platform::GridRows gridRows;

  // Reads the session (a missing rule, zone or id leaves the list loading) and loads.
  void onInit() override;

  QCoro::Task<> getData();
  // Opens the request form; reloads when it returns "done".
  QCoro::Task<> addVacation();
  // Whether a tap on a request offers the decision menu: to everybody but field users.
  bool decides() const;
  // "Approve" on `vacation`: the leader's first approval, then the company-wide users are told;
  // anybody else's final approval.
  QCoro::Task<> approve(VacationModel vacation);
  // "Refuse" on `vacation` with `reason` (trimmed; it reaches the requester in the notification
  // only). A reason of blanks is refused with the snackbar "Error" / "Reason cannot be empty":
  // false, and nothing is sent.
  bool refuse(const VacationModel& vacation, const QString& reason);

  // The post of one decision, the requester's notification, the reload and what the user is told.
  // True when the backend took the decision.
  QCoro::Task<bool> actionFunction(QString actionOn, QString actionDo, QString vacationID, QString usersid,
                                   QString message);

 private:
  static QCoro::Task<> load(QPointer<VacationViewcon> self);
  static QCoro::Task<> openForm(QPointer<VacationViewcon> self);
  static QCoro::Task<> approveAndTell(QPointer<VacationViewcon> self, VacationModel vacation);
  static QCoro::Task<bool> decide(QPointer<VacationViewcon> self, QString actionOn, QString actionDo,
                                  QString vacationID, QString usersid, QString message);
  QString actionOn() const;  // the decision this user writes
  QString decidingName() const;

  AppHost& m_host;
  bool m_ready = false;  // the session had what the requests need
};
