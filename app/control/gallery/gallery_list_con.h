#pragma once

#include "control/crud/api_request.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class AppHost;

// What the gallery's two lists share: the rows of a reply, kept as the backend sent them and read
// by key, and the loading flag. A list is loaded once, by its controller's start hook.
class GalleryListCon : public platform::Controller {
  Q_OBJECT
 public:
  QList<QJsonObject> rows;
  bool loading = false;

 protected:
  explicit GalleryListCon(AppHost& host, QObject* parent = nullptr);
  ~GalleryListCon() override;

  // Sets the loading flag, posts `request` and appends the rows of a "success" reply; any other
  // reply, also one that cannot be read, adds nothing. When the request itself fails (offline, no
  // answer) the request layer has told the user and the list keeps waiting. Never throws.
  QCoro::Task<> loadRows(ApiRequest request);

  AppHost& m_host;

 private:
  static QCoro::Task<> load(QPointer<GalleryListCon> self, ApiRequest request);
};
