#pragma once

#include <QList>
#include <QString>

struct PluginRegistrar;

// One native plugin: its name, the channel the application reaches it on, and how it is registered.
struct GeneratedPlugin {
  QString name;
  QString channel;
  void (*registerWith)(PluginRegistrar& registrar);
};

// Every native plugin, in the order they are registered. Restarting the application has none.
const QList<GeneratedPlugin>& generatedPlugins();

// Registers every plugin of generatedPlugins(), in that order, on the registrar's engine.
void registerGeneratedPlugins(PluginRegistrar& registrar);
