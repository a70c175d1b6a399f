#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace platform {

// A failed download or install of a patch; its text is shown to the user.
class UpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  QString text() const { return QString::fromUtf8(what()); }
};

// Tells whether a newer patch of the application logic exists and installs it for the next start.
// This platform has no patch service and the client never downloads or runs code, so the default
// answers that there is nothing to do; tests put a scripted one in its place.
class CodePushUpdater {
 public:
  virtual ~CodePushUpdater() = default;
  // "outdated" when a newer patch exists; any other answer means there is nothing to do.
  virtual QCoro::Task<QString> checkForUpdate();
  // Downloads and installs the patch; throws UpdateError when that fails.
  virtual QCoro::Task<> update();
};

}  // namespace platform
