// The preferences file as the runner's plugin reads it, whatever it holds: the store starts with the
// file's texts, booleans, lists of texts and integers that a 64-bit integer holds, and nothing else;
// a file that is not a JSON object is moved aside. A write on top is saved whole: a second start reads
// what the first one held plus what was written, or, when the write was refused, what it held.
#include "fuzz_check.h"

#include "plugins/preferences/preferences_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {
QTemporaryDir& folder() {
  static int argc = 1;
  static char name[] = "fuzz_preferences_file";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  Q_UNUSED(app);
  static QTemporaryDir* dir = new QTemporaryDir;
  return *dir;
}

engine::ChannelResult call(engine::Channels& channels, const QString& method,
                           const QVariantMap& arguments = {}) {
  std::optional<engine::ChannelResult> result;
  channels.invoke(engine::plugin_channels::kPreferences, method, arguments,
                  [&](engine::ChannelResult answer) { result = std::move(answer); });
  while (!result) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return *result;
}

QVariantMap startAndRead(const QString& path, QObject& owner, engine::Channels& channels) {
  engine::Channels* fresh = &channels;
  PreferencesPlugin::registerWith(*fresh, &owner, path);
  const engine::ChannelResult all = call(*fresh, QStringLiteral("getAll"));
  FUZZ_CHECK(all.ok, "the store did not open: " + all.errorMessage);
  return all.value.toMap();
}

// What the file's object should give: its keys of the four kinds.
QVariantMap expectedOf(const QJsonObject& object) {
  QVariantMap expected;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QJsonValue value = it.value();
    if (value.isBool()) {
      expected.insert(it.key(), value.toBool());
    } else if (value.isString()) {
      expected.insert(it.key(), value.toString());
    } else if (value.isDouble()) {
      const double number = value.toDouble();
      if (number >= -9223372036854775808.0 && number < 9223372036854775808.0 && std::trunc(number) == number)
        expected.insert(it.key(), qlonglong(number));
    } else if (value.isArray()) {
      QStringList list;
      bool texts = true;
      for (const QJsonValue& item : value.toArray()) {
        texts = texts && item.isString();
        list << item.toString();
      }
      if (texts) expected.insert(it.key(), list);
    }
  }
  return expected;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QDir dir(folder().path());
  for (const QString& old : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(old));
  const QString path = dir.filePath(QStringLiteral("preferences.json"));
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write the file");
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  const bool sound = error.error == QJsonParseError::NoError && document.isObject();
  const QVariantMap expected = sound ? expectedOf(document.object()) : QVariantMap();

  QObject owner;
  engine::Channels first;
  const QVariantMap held = startAndRead(path, owner, first);
  FUZZ_CHECK(held == expected, "the store holds other values than the file");
  FUZZ_CHECK(sound == QFile::exists(path), "a damaged file was kept, or a sound one moved");

  // One write of an integer taken from the input, which the file must keep exactly or refuse.
  qlonglong number = 0;
  std::memcpy(&number, bytes.constData(), std::min<std::size_t>(size, sizeof number));
  const engine::ChannelResult written =
      call(first, QStringLiteral("setInt"),
           {{QStringLiteral("key"), QStringLiteral("fuzz")}, {QStringLiteral("value"), number}});
  QVariantMap after = held;
  if (written.ok) after.insert(QStringLiteral("fuzz"), number);

  engine::Channels second;
  const QVariantMap reread = startAndRead(path, owner, second);
  FUZZ_CHECK(reread == after, "a second start reads other values than the first one held");
  return 0;
}
