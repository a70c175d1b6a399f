/*
 * Parents the channels to the engine, which thereby deletes them.
 */
#include "engine/engine.h"

namespace engine {

Engine::Engine(QObject* parent) : QObject(parent), m_channels(new Channels(this)) {}

}  // namespace engine
