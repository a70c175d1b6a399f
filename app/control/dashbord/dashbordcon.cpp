/*
 * Fills in the firm-wide side of users management: which request lists the users, which actions
 * one user's menu holds, and what a role action changes. The base class calls these overrides when
 * it loads, opens a menu or runs a choice. The menu texts double as keys, so a chosen action is
 * found again by comparing its text with the same table that built the menu.
 */
#include "control/dashbord/dashbordcon.h"

#include "app_host.h"
#include "control/dashbord/dashbord_requests.h"
#include "control/myservice/session.h"

namespace {
const QString kCompanyWide = QStringLiteral("2");

// One row ties a menu text to the position and rule that the upgrade request sends for it.
struct RoleAction {
  const char* action;
  const char* position;
  const char* rule;
};
// In the menu's order; each removed for the user who holds that position already.
constexpr RoleAction kRoleActions[] = {
    {"Upgrade to Team leader", "Team leader", "1"},
    {"Upgrade to Supervisor", "Supervisor", "1"},
    {"Upgrade to MSL", "MSL", "0"},
    {"Upgrade to MSL Junior", "MSL Junior", "0"},
    {"Upgrade to H.R.", "H.R.", "2"},
    {"Upgrade to Manager", "Manager", "2"},
    {"Downgrade to M.R.", "Medical Rep.", "0"},
};
}  // namespace

DashbordCon::DashbordCon(AppHost& host, QObject* parent) : UsersManagementCon(host, kCompanyWide, parent) {}

bool DashbordCon::opensFor(AppHost& host) { return Session(host).rule() == kCompanyWide; }

// Starts from the full menu and takes away. For position "MSL" and approval "1" there remain
// "Deactive", six role changes and "Delete"; an approval other than "0" or "1" keeps both "Active"
// and "Deactive".
QStringList DashbordCon::updateActionListBasedOnJobTitle(const QString& position, const QString& approved) {
  QStringList actions{QStringLiteral("Active"), QStringLiteral("Deactive")};
  for (const RoleAction& role : kRoleActions) actions << QString::fromLatin1(role.action);
  actions << QStringLiteral("Delete");
  if (approved == QLatin1String("1")) actions.removeOne(QStringLiteral("Active"));
  if (approved == QLatin1String("0")) actions.removeOne(QStringLiteral("Deactive"));
  for (const RoleAction& role : kRoleActions)
    if (position == QLatin1String(role.position)) actions.removeOne(QString::fromLatin1(role.action));
  return actions;
}

ApiRequest DashbordCon::listRequest() const {
  return dashbord_requests::firmUsers(Session(m_host).company().textForm());
}

// A user without a position is passed as "null", which matches no row, so all the role changes
// stay on offer.
QStringList DashbordCon::actionsFor(const DashbordModel& user) const {
  return updateActionListBasedOnJobTitle(user.usersPosition.value_or(QStringLiteral("null")),
                                         user.approvedText());
}

std::optional<UsersManagementCon::RoleChange> DashbordCon::roleChangeOf(const QString& action) const {
  for (const RoleAction& role : kRoleActions)
    if (action == QLatin1String(role.action))
      return RoleChange{QString::fromLatin1(role.position), QString::fromLatin1(role.rule)};
  return std::nullopt;
}
