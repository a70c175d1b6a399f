#pragma once

#include "engine/engine.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// An engine with the real preferences plugin, a documents folder and a temporary folder, all inside
// one temporary folder that goes with the object.
class TestEngine {
 public:
  TestEngine();
  explicit TestEngine(const QString& folder);

  engine::Engine& engine() { return *m_engine; }
  engine::Channels& channels() { return m_engine->channels(); }
  QString folder() const { return m_folder; }
  QString preferencesFile() const;
  QString documentsFolder() const;
  // What the path provider answers as the application's temporary folder.
  QString temporaryFolder() const;

 private:
  void setUp();
  std::unique_ptr<QTemporaryDir> m_temp;
  QString m_folder;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace testing_support
