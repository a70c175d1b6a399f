#include "app_host.h"

#include "engine/engine.h"

AppHost::AppHost(engine::Engine& engine, QObject* parent) : QObject(parent), m_engine(engine), m_registry(this) {}

engine::Channels& AppHost::channels() const { return m_engine.channels(); }
