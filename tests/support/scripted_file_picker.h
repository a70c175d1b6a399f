#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <deque>

namespace engine {
class Channels;
}

namespace testing_support {

// The runner's file picking as a test scripts it, on the channel the application calls: each
// "pickFiles" takes the next scripted answer, later, as the desktop's dialog answers when it
// closes. Without an answer left it answers as a cancelled dialog does. Records every call.
class ScriptedFilePicker {
 public:
  explicit ScriptedFilePicker(engine::Channels& channels);
  ~ScriptedFilePicker();
  ScriptedFilePicker(const ScriptedFilePicker&) = delete;
  ScriptedFilePicker& operator=(const ScriptedFilePicker&) = delete;

  // The next call picks the file at `path`, described as the runner describes it (its name, its
  // size on disk), or with `name` in place of its own.
  void pick(const QString& path, const QString& name = {});
  // The next call picks files described as given ({path, name, size} each, or anything else).
  void answer(const QVariant& value);
  void cancel();
  // The next call fails with the plugin's error.
  void refuse(const QString& code, const QString& message);

  // The arguments of every call, in order.
  const QList<QVariantMap>& calls() const { return m_calls; }

 private:
  struct Answer {
    QVariant value;
    QString errorCode;
    QString errorMessage;
  };
  engine::Channels& m_channels;
  std::deque<Answer> m_answers;
  QList<QVariantMap> m_calls;
};

}  // namespace testing_support
