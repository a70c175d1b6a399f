#pragma once

#include "model/class/itemsmodel.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>

class AppHost;

// One product's details, fetched by the route argument "id", and the address of the picture the
// full-screen page "/BlankForImageItem" shows.
class ItemsDetailsCon : public platform::Controller {
  Q_OBJECT
 public:
  ItemsDetailsCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);
  ~ItemsDetailsCon() override;

  StatusRequest statusRequest = StatusRequest::loading;
  QList<ItemsModel> rows;
  platform::Observable<QString> imageUrl;

  void onInit() override;

  // Loads the details; a failure leaves no rows. Never throws.
  QCoro::Task<> getData();
  // Shows the picture at `url` full screen, on top of the details.
  void openImage(const QString& url);

 private:
  using Self = QPointer<ItemsDetailsCon>;
  static QCoro::Task<> load(Self self);

  AppHost& m_host;
  QString m_id;
};
