#pragma once

#include "model/class/itemsmodel.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"
#include "platform/tasks/list_filter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>

class AppHost;

// Where a product's picture is: <base>/API2/upload/products/ and the file name the backend stored,
// as one path segment, so that no name reaches beyond that folder.
QUrl productPictureUrl(AppHost& host, const QString& fileName);

// The product catalogue's state: the whole catalogue in the backend's order, the products the
// trade-name search keeps, and the request's state. The catalogue loads when the page opens and
// again when the search is cleared by its button; typing filters what was loaded. A load shows the
// whole catalogue it brought, whatever the search says; what a search under way then finds is never
// shown.
class ItemsCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit ItemsCon(AppHost& host, QObject* parent = nullptr);
  ~ItemsCon() override;

  StatusRequest statusRequest = StatusRequest::loading;
  QList<ItemsModel> allItems;
  QList<ItemsModel> shownItems;
  TextController searchInput;

  void onInit() override;

  // Loads the catalogue; a failed reload keeps the lists as they were. Never throws.
  QCoro::Task<> getData();
  // Keeps the products whose trade name holds `query`, ignoring letter case; an empty query keeps
  // every product. A long catalogue is searched on a worker: the products found show a few turns
  // later, unless another search or a load came first.
  void filterData(const QString& query);

 private:
  using Self = QPointer<ItemsCon>;
  static QCoro::Task<> load(Self self);

  AppHost& m_host;
  platform::ListFilter<ItemsModel> m_search;
};
