#pragma once

#include "control/dashbord/users_management_con.h"

class AppHost;

// Users management across the firm, for company-wide users ("rule" "2"): activate, deactivate and
// delete accounts, and change a user's position and role.
class DashbordCon : public UsersManagementCon {
  Q_OBJECT
 public:
  explicit DashbordCon(AppHost& host, QObject* parent = nullptr);

  // The screen opens for company-wide users only.
  static bool opensFor(AppHost& host);

  // Every action but the one the user's approval makes pointless ("Active" for "1", "Deactive" for
  // "0") and the one that names the user's own position.
  static QStringList updateActionListBasedOnJobTitle(const QString& position, const QString& approved);

 protected:
  ApiRequest listRequest() const override;
  QStringList actionsFor(const DashbordModel& user) const override;
  std::optional<RoleChange> roleChangeOf(const QString& action) const override;
};
