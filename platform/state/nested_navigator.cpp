#include "platform/state/nested_navigator.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"

namespace platform {

NestedNavigator::NestedNavigator(PageContext& holder, int id, RouteTable routes, const QString& initialRoute,
                                 QWidget* parent)
    : Navigator(parent),
      m_routes(std::move(routes)),
      m_router(new Router(holder.registry, m_routes, this, id, this)) {
  setObjectName(QStringLiteral("nestedNavigator"));
  holder.router.addNested(m_router);
  if (!initialRoute.isEmpty()) m_router->offAllNamed(initialRoute);
}

// The router goes first, while the route table it reads is still here.
NestedNavigator::~NestedNavigator() { delete m_router; }

}  // namespace platform
