#pragma once

#include <QList>
#include <QWidget>

class AppHost;
class MSLDesign;
namespace platform {
class PageContext;
}

// "/MSLDashboard", the hub of the MSL staff: a tile per kind of MSL record, centred and wrapping in
// a narrow window. "Team Plan" shows only to the MSL staff (mslVisibility, read when the page is
// built). Each tile opens its screen on top of the hub; the back gesture leads to "/home".
//
// Object names: "mslDashboard", "mslTiles", each tile "mslTile" (its caption as accessible name).
class MSLDashboard : public QWidget {
  Q_OBJECT
 public:
  MSLDashboard(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  QList<MSLDesign*> tiles() const;

 private:
  AppHost& m_host;
  QWidget* m_tiles;
};
