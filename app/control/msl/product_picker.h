#pragma once

#include "control/msl/lookup_picker.h"

#include <QCoro/QCoroTask>
#include <QStringList>

class AppHost;

// The product picker of the MSL field report and training forms over the product names of the
// cache (the box "item"), filled from the backend when it is empty and on the user's request.
class ProductPicker : public LookupPicker {
  Q_OBJECT
 public:
  explicit ProductPicker(AppHost& host, QObject* parent = nullptr);

  // The cached names containing `query` whatever the letter case, in the box's order; an empty
  // cache is filled first.
  QCoro::Task<QStringList> loadItemsFromBox(QString query);
  // Reloads the names from the backend (see LookupPicker::reloadWith).
  QCoro::Task<> fetchItemsAndStoreBox();
};
