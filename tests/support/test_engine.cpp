/*
 * Builds an engine whose preferences and path provider work inside one folder. Both constructors
 * set m_folder before setUp(), which derives the paths from it. The folder is deleted with the
 * object only when the object made it; a caller's folder stays.
 */
#include "test_engine.h"

#include "plugins/preferences/preferences_plugin.h"

#include "engine/plugin_channels.h"

#include <QDir>

namespace testing_support {

// m_temp is declared before m_engine, so the engine is destroyed before the folder is removed.
TestEngine::TestEngine() : m_temp(std::make_unique<QTemporaryDir>()) {
  m_folder = m_temp->path();
  setUp();
}

TestEngine::TestEngine(const QString& folder) : m_folder(folder) { setUp(); }

QString TestEngine::preferencesFile() const {
  return QDir(m_folder).absoluteFilePath(QStringLiteral("config/preferences.json"));
}

QString TestEngine::documentsFolder() const {
  return QDir(m_folder).absoluteFilePath(QStringLiteral("documents"));
}

QString TestEngine::temporaryFolder() const {
  return QDir(m_folder).absoluteFilePath(QStringLiteral("cache"));
}

void TestEngine::setUp() {
  m_engine = std::make_unique<engine::Engine>();
  PreferencesPlugin::registerWith(m_engine->channels(), m_engine.get(), preferencesFile());
  const QString documents = documentsFolder();
  const QString temporary = temporaryFolder();
  m_engine->channels().setHandler(
      engine::plugin_channels::kPathProvider,
      [documents, temporary](const QString& method, const QVariant&, const engine::ChannelReply& reply) {
        // The documents path is answered without creating the folder. The temporary one is created
        // first, and a failed mkpath falls through to notImplemented.
        if (method == QLatin1String("getApplicationDocumentsDirectory"))
          reply.success(documents);
        else if (method == QLatin1String("getTemporaryDirectory") && QDir().mkpath(temporary))
          reply.success(temporary);
        else
          reply.notImplemented();
      });
}

}  // namespace testing_support
