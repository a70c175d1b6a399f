#pragma once

#include "platform/state/registry.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace platform {

class Router;

// What a page's builder is given: its route's arguments, its router and the registry. Controllers
// the builder registers belong to the page's route and are released when it is removed.
class PageContext {
 public:
  PageContext(Registry& registry, Router& router, QString name, QString path, QVariant arguments,
              QMap<QString, QString> parameters)
      : registry(registry),
        router(router),
        name(std::move(name)),
        path(std::move(path)),
        arguments(std::move(arguments)),
        parameters(std::move(parameters)) {}

  Registry& registry;
  Router& router;
  const QString name;        // as it was asked for
  const QString path;        // the registered path it resolved to
  const QVariant arguments;  // absent when the move passed none
  const QMap<QString, QString> parameters;
  // The widget the page is shown in (null when the router shows none). A page built as its child
  // from the start is polished once, when it is shown, instead of a second time, whole, when it is
  // moved there.
  QWidget* pageParent = nullptr;

  // The page refuses to be closed by the back gesture; `handler` is called with false instead.
  void setBackHandler(std::function<void(bool didPop)> handler) { backHandler = std::move(handler); }
  std::function<void(bool)> backHandler;
};

}  // namespace platform
