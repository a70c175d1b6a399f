#pragma once

#include "control/dashbord/users_management_con.h"

class AppHost;

// Users management of a zone, for zone leaders ("rule" "1"): activate, deactivate and delete the
// accounts of the leader's zones.
class MiniDashbordCon : public UsersManagementCon {
  Q_OBJECT
 public:
  explicit MiniDashbordCon(AppHost& host, QObject* parent = nullptr);

  // The screen opens for zone leaders only.
  static bool opensFor(AppHost& host);

  // "Active", "Deactive", "Delete", less the one the user's approval makes pointless.
  static QStringList updateActionListBasedOnJobTitle(const QString& approved);

 protected:
  ApiRequest listRequest() const override;
  QStringList actionsFor(const DashbordModel& user) const override;
};
