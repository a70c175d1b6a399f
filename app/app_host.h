#pragma once

#include "config/app_config.h"

#include "platform/state/registry.h"
#include "platform/state/route_table.h"

#include <QPointer>

#include <functional>
#include <memory>

#include <QObject>

namespace engine {
class Engine;
class Channels;
}  // namespace engine

namespace platform {
class Feedback;
class Router;
class HttpGateway;
class NtpClient;
class Clock;
class CodePushUpdater;
}  // namespace platform

// Everything one running application has: the engine it runs in and its registry of services and
// controllers. The entry point builds one; tests build their own around a test engine.
class AppHost : public QObject {
  Q_OBJECT
 public:
  explicit AppHost(engine::Engine& engine, AppConfig config = AppConfig::defaults(),
                   QObject* parent = nullptr);
  // The router goes before the registry it releases scopes in.
  ~AppHost() override;

  engine::Engine& engine() const { return m_engine; }
  engine::Channels& channels() const;
  platform::Registry& registry() { return m_registry; }
  platform::RouteTable& routes() { return m_routes; }
  const AppConfig& config() const { return m_config; }

  // The one way to the backend, for the whole run.
  platform::HttpGateway& gateway() const { return *m_gateway; }
  // <base>/API2/<path>
  QUrl api(const QString& path) const;
  // The device's clock (tests inject their own) and the network time client over it.
  const platform::Clock& clock() const { return *m_clock; }
  void setClock(const platform::Clock* clock);
  platform::NtpClient& ntp() const { return *m_ntp; }
  // What the application tells the user (dialogs, questions, snackbars), recorded and drawn.
  platform::Feedback& feedback() const { return *m_feedback; }

  // The code-push updater (one that finds nothing to do unless a test puts its own here).
  platform::CodePushUpdater& updater() const { return *m_updater; }
  void setUpdater(std::unique_ptr<platform::CodePushUpdater> updater);

  // The main navigator's router; null until the root is built.
  platform::Router* router() const;
  // The navigator with `id`: 0 the main one, 1 the inner navigator of the tabbed screen on show.
  // Null when none with that id exists now.
  platform::Router* router(int id) const;
  void setRouter(platform::Router* router);

  // The host a coroutine holds across its awaits, as a QPointer: the host itself, or the failure
  // that ends the coroutine when the application has closed meanwhile.
  static AppHost& alive(const QPointer<AppHost>& host);

  // Ends the application with a status; tests put their own in its place.
  std::function<void(int)> exitProcess;

  // The splash page's checks have ended and it made its move (or decided to make none).
  bool isStartupSettled() const { return m_startupSettled; }
  void markStartupSettled() {
    m_startupSettled = true;
    emit startupSettled();
  }

 signals:
  void startupSettled();

 private:
  engine::Engine& m_engine;
  AppConfig m_config;
  platform::HttpGateway* m_gateway;
  const platform::Clock* m_clock;
  platform::NtpClient* m_ntp;
  platform::Feedback* m_feedback;
  std::unique_ptr<platform::CodePushUpdater> m_updater;
  platform::Registry m_registry;
  platform::RouteTable m_routes;
  QPointer<platform::Router> m_router;
  bool m_startupSettled = false;
};
