#pragma once

#include "platform/state/page_context.h"

#include <QVariant>

#include <type_traits>

class AppHost;

// The one way a page gets its controller: registered in the scope of the page's route the first
// time the page is built (and released with the route), found when it is built again. A controller
// is built from the host, and from the route's arguments when its constructor takes them. The
// parts of the page (its tabs, its dialogs) are handed this controller; they never look it up.
template <class C>
C* pageController(AppHost& host, platform::PageContext& context) {
  return context.registry.put<C>([&host, &context] {
    if constexpr (std::is_constructible_v<C, AppHost&, QVariant>)
      return new C(host, context.arguments);
    else
      return new C(host);
  });
}
