/*
 * Fills in the zone side of users management: the list is asked for by the session's zone and
 * company, and the menu depends on the approval alone. It leaves roleChangeOf at the base's empty
 * answer, so no choice here leads to a role change.
 */
#include "control/dashbord/minidashbordcon.h"

#include "app_host.h"
#include "control/dashbord/dashbord_requests.h"
#include "control/myservice/session.h"

namespace {
const QString kZoneLeader = QStringLiteral("1");
}  // namespace

MiniDashbordCon::MiniDashbordCon(AppHost& host, QObject* parent)
    : UsersManagementCon(host, kZoneLeader, parent) {}

bool MiniDashbordCon::opensFor(AppHost& host) { return Session(host).rule() == kZoneLeader; }

// Approval "1" leaves "Deactive" and "Delete"; a value other than "0" or "1" leaves all three.
QStringList MiniDashbordCon::updateActionListBasedOnJobTitle(const QString& approved) {
  QStringList actions{QStringLiteral("Active"), QStringLiteral("Deactive"), QStringLiteral("Delete")};
  if (approved == QLatin1String("1")) actions.removeOne(QStringLiteral("Active"));
  if (approved == QLatin1String("0")) actions.removeOne(QStringLiteral("Deactive"));
  return actions;
}

ApiRequest MiniDashbordCon::listRequest() const {
  const Session session(m_host);
  return dashbord_requests::zoneUsers(session.zone().textForm(), session.company().textForm());
}

QStringList MiniDashbordCon::actionsFor(const DashbordModel& user) const {
  return updateActionListBasedOnJobTitle(user.approvedText());
}
