#pragma once

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QString>

class AppHost;

// The photo a colleague's card shows full screen on "/blankforimage".
class UserArg : public platform::Controller {
  Q_OBJECT
 public:
  explicit UserArg(AppHost& host, QObject* parent = nullptr);

  platform::Observable<QString> imageUrl;

  // Shows the photo at `url` full screen, on top of the card.
  void openImage(const QString& url);

 private:
  AppHost& m_host;
};
