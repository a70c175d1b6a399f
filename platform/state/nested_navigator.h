#pragma once

#include "platform/state/navigator.h"
#include "platform/state/route_table.h"

namespace platform {

class PageContext;
class Router;

// A navigator inside a page: a tabbed screen's body, whose tabs open their pages here instead of on
// the main navigator. It knows only its own named pages (any other name gives no page) and is
// addressed by its id through the router of the page that holds it (Router::nested). Its pages and
// their controllers go with the page that holds it.
//
// Object name: "nestedNavigator".
class NestedNavigator : public Navigator {
  Q_OBJECT
 public:
  // Built by the holding page's builder, which hands over its context; `initialRoute` is shown at once.
  NestedNavigator(PageContext& holder, int id, RouteTable routes, const QString& initialRoute,
                  QWidget* parent = nullptr);
  ~NestedNavigator() override;

  Router& router() const { return *m_router; }

 private:
  RouteTable m_routes;
  Router* m_router;
};

}  // namespace platform
