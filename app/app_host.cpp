#include "app_host.h"

#include "engine/engine.h"
#include "platform/state/router.h"

#include <QCoreApplication>

AppHost::AppHost(engine::Engine& engine, QObject* parent)
    : QObject(parent), exitProcess([](int status) { QCoreApplication::exit(status); }), m_engine(engine), m_registry(this) {}

engine::Channels& AppHost::channels() const { return m_engine.channels(); }

AppHost::~AppHost() { delete m_router.data(); }

platform::Router* AppHost::router() const { return m_router; }

void AppHost::setRouter(platform::Router* router) { m_router = router; }
