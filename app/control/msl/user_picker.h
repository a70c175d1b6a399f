#pragma once

#include "control/msl/lookup_picker.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantList>

class AppHost;

// The representative picker of the MSL forms (assessments, field reports, trainings) over the
// users of the firm as the cache holds them: the box "userBox", key "userList", maps {"id", "name",
// "zone"}, filled from the backend when the list is absent and on the user's request.
class UserPicker : public LookupPicker {
  Q_OBJECT
 public:
  explicit UserPicker(AppHost& host, QObject* parent = nullptr);

  // The cached users whose "name" contains `query` (nameContainsFilter), in the list's order, each
  // as a map of its texts. An absent list is loaded first; when it is still absent (the backend
  // refused, or could not be reached) the task fails, and the picker shows its error.
  QCoro::Task<QVariantList> getUserData(QString query);
  // Reloads the list from the backend (see LookupPicker::reloadWith).
  QCoro::Task<> updateUserList();

 private:
  static QCoro::Task<QVariantList> users(QPointer<AppHost> host, QString query);
};
