/*
 * Builds the services that one running application shares and hands them out through accessors.
 * The gateway, the time client and the feedback are child objects of the host and the updater is
 * held by a unique_ptr, while the engine and the clock are only referred to and must outlive their
 * use here. The router arrives later through setRouter().
 */
#include "app_host.h"

#include "model/class/app_exception.h"
#include "model/design/shared_dialogs.h"

#include "engine/engine.h"
#include "platform/feedback/feedback.h"
#include "platform/net/clock.h"
#include "platform/net/http_gateway.h"
#include "platform/net/ntp_client.h"
#include "platform/state/router.h"
#include "platform/update/code_push.h"

#include <QCoreApplication>

// The gateway reads m_config, since the parameter has been moved from by then; m_config and
// m_clock must stay declared before the members built from them.
AppHost::AppHost(engine::Engine& engine, AppConfig config, QObject* parent)
    : QObject(parent),
      exitProcess([](int status) { QCoreApplication::exit(status); }),
      m_engine(engine),
      m_config(std::move(config)),
      m_gateway(new platform::HttpGateway(m_config.base,
                                          {m_config.probeTimeoutMs, m_config.requestInactivityMs}, this)),
      m_clock(&platform::Clock::system()),
      m_ntp(new platform::NtpClient(*m_clock, this)),
      m_feedback(new platform::Feedback(this)),
      m_updater(std::make_unique<platform::CodePushUpdater>()),
      m_registry(this) {
  m_feedback->setPresenter(std::make_unique<SharedDialogs>(*this));
}

AppHost& AppHost::alive(const QPointer<AppHost>& host) {
  if (!host) throw AppException(QStringLiteral("the application has closed"));
  return *host;
}

QUrl AppHost::api(const QString& path) const { return m_gateway->endpoint(path); }

// The time client is bound to one clock, so it is rebuilt; a reference taken from ntp() earlier is
// dangling after this call.
void AppHost::setClock(const platform::Clock* clock) {
  m_clock = clock;
  delete m_ntp;
  m_ntp = new platform::NtpClient(*m_clock, this);
}

engine::Channels& AppHost::channels() const { return m_engine.channels(); }

// The QPointer reads null if the router has already been destroyed, so nothing is deleted twice.
AppHost::~AppHost() { delete m_router.data(); }

platform::Router* AppHost::router() const { return m_router; }

platform::Router* AppHost::router(int id) const { return m_router ? m_router->nested(id) : nullptr; }

void AppHost::setRouter(platform::Router* router) { m_router = router; }

void AppHost::setUpdater(std::unique_ptr<platform::CodePushUpdater> updater) {
  m_updater = std::move(updater);
}
