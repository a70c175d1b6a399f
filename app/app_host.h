#pragma once

#include "platform/state/registry.h"

#include <QObject>

namespace engine {
class Engine;
class Channels;
}  // namespace engine

// Everything one running application has: the engine it runs in and its registry of services and
// controllers. The entry point builds one; tests build their own around a test engine.
class AppHost : public QObject {
  Q_OBJECT
 public:
  explicit AppHost(engine::Engine& engine, QObject* parent = nullptr);

  engine::Engine& engine() const { return m_engine; }
  engine::Channels& channels() const;
  platform::Registry& registry() { return m_registry; }

 private:
  engine::Engine& m_engine;
  platform::Registry m_registry;
};
