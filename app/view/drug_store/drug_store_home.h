#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/DrugStoreHome": the hub of the drug-store invoices, reached from the home screen's "Drug Store"
// tile. Its tiles (see drugStoreTiles) follow the session's role at each build and open their pages
// on top; the app bar and the back gesture lead to "/home" alone.
//
// Object names: "drugStoreHome", "drugStoreTiles", "drugStoreTile" (each tile, its caption as its
// accessible name and its route in the property "route").
class DrugStoreHome : public QWidget {
  Q_OBJECT
 public:
  DrugStoreHome(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
