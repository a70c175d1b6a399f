/*
 * Answers the file picker channel from a queue that a test fills beforehand. The scripting methods
 * append to its end, and each pickFiles call records its arguments and takes the front entry. An
 * entry with an error code becomes an error reply, any other a success.
 */
#include "scripted_file_picker.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QFileInfo>
#include <QTimer>

namespace testing_support {

ScriptedFilePicker::ScriptedFilePicker(engine::Channels& channels) : m_channels(channels) {
  m_channels.setHandler(
      engine::plugin_channels::kFilePicker,
      [this](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        if (method != QLatin1String("pickFiles")) return reply.notImplemented();
        m_calls << arguments.toMap();
        // With the queue empty this stays default, an invalid value and no error code, which
        // equals what cancel() queues.
        Answer next;
        if (!m_answers.empty()) {
          next = m_answers.front();
          m_answers.pop_front();
        }
        // The dialog answers on a later turn, as the user closes it.
        QTimer::singleShot(0, [reply, next] {
          // Works on copies, so the picker may be gone by this turn.
          if (next.errorCode.isEmpty())
            reply.success(next.value);
          else
            reply.error(next.errorCode, next.errorMessage);
        });
      });
}

// The handler captures this, so it must not outlive the picker.
ScriptedFilePicker::~ScriptedFilePicker() { m_channels.setHandler(engine::plugin_channels::kFilePicker, {}); }

void ScriptedFilePicker::pick(const QString& path, const QString& name) {
  const QFileInfo file(path);
  QVariantMap entry{{QStringLiteral("path"), file.absoluteFilePath()},
                    {QStringLiteral("name"), name.isEmpty() ? file.fileName() : name},
                    {QStringLiteral("size"), file.size()}};
  answer(QVariantList{entry});
}

void ScriptedFilePicker::answer(const QVariant& value) { m_answers.push_back({value, {}, {}}); }

void ScriptedFilePicker::cancel() { m_answers.push_back({QVariant(), {}, {}}); }

// An empty code would be answered as a success with an invalid value.
void ScriptedFilePicker::refuse(const QString& code, const QString& message) {
  m_answers.push_back({QVariant(), code, message});
}

}  // namespace testing_support
