/*
 * Sets up a stored state, changes it by one write and turns what is in the folder into text, so
 * that states can be compared as strings. prepare() comes first, then run() on the same folder
 * with the same write name; summary() can read the folder after either. Nothing is kept in memory
 * between these calls, so only the files carry over. The write name picks the path: "preferences"
 * goes through the plugin and its JSON file, the others through a box.
 */
#include "store_states.h"

#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "plugins/preferences/preferences_plugin.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/boxstore/box_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace store_states {

namespace {
// Doctors are stored as values of their own type, so the adapters are registered before the caller
// can open a box.
std::unique_ptr<platform::BoxStore> openStore(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

// The generation is part of each name, such as "old doctor 7", so entries of two generations
// differ even though the ids start at 0 in both.
QList<QVariant> doctors(int count, const QString& generation) {
  QList<QVariant> list;
  for (int i = 0; i < count; ++i) {
    DrnameForTest doctor;
    doctor.surveyId = QString::number(i);
    doctor.surveyName = QStringLiteral("%1 doctor %2").arg(generation).arg(i);
    doctor.surveyZone = QString::fromUtf8("البصرة");
    list.append(QVariant::fromValue(doctor));
  }
  return list;
}

// The ids run down from count to 1, and the 200 added letters make the single stored value large:
// 30 entries hold over 6000 characters.
QVariantList notifications(int count, const QString& generation) {
  QVariantList list;
  for (int i = 0; i < count; ++i)
    list.append(QVariantMap{{QStringLiteral("notification_id"), count - i},
                            {QStringLiteral("notification_title"), generation + QString(200, u'x')}});
  return list;
}

QString preferencesFile(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("preferences.json"));
}

// Sends each call to the plugin in one turn, and returns once all are answered.
void callPlugin(const QString& folder, const QList<QPair<QString, QVariantMap>>& calls) {
  engine::Channels channels;
  QObject owner;
  PreferencesPlugin::registerWith(channels, &owner, preferencesFile(folder));
  // The replies change this local counter by reference, so the function must not return before the
  // last one has come.
  int answered = 0;
  for (const auto& [method, arguments] : calls)
    channels.invoke(engine::plugin_channels::kPreferences, method, arguments,
                    [&](const engine::ChannelResult&) { ++answered; });
  while (answered < calls.size())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QVariantMap keyValue(const QString& key, const QVariant& value) {
  return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}
}  // namespace

QStringList writes() {
  return {QStringLiteral("add"), QStringLiteral("put"), QStringLiteral("replaceAll"),
          QStringLiteral("preferences")};
}

void prepare(const QString& write, const QString& folder) {
  if (write == QLatin1String("preferences")) {
    callPlugin(folder,
               {{QStringLiteral("setBool"), keyValue(QStringLiteral("logedIn"), true)},
                {QStringLiteral("setString"), keyValue(QStringLiteral("id"), QStringLiteral("17"))},
                {QStringLiteral("setString"), keyValue(QStringLiteral("company"), QStringLiteral("zorv"))},
                {QStringLiteral("setStringList"),
                 keyValue(QStringLiteral("topicList"),
                          QStringList{QStringLiteral("zorv"), QStringLiteral("user17")})},
                {QStringLiteral("setInt"), keyValue(QStringLiteral("color"), qlonglong(4294901760))}});
    return;
  }
  const auto store = openStore(folder);
  if (write == QLatin1String("add"))
    store->openBox(QStringLiteral("MyBox"))->addAll(doctors(50, QStringLiteral("old")));
  if (write == QLatin1String("put")) {
    platform::Box* box = store->openBox(QStringLiteral("notifications"));
    box->put(QStringLiteral("notifications"), notifications(30, QStringLiteral("old")));
    // run() overwrites just the other key, so this one shows whether a neighbour in the same box
    // survives the write.
    box->put(QStringLiteral("lastNotificationTimestamp"), QStringLiteral("2025-02-03 14:05:09"));
  }
  if (write == QLatin1String("replaceAll"))
    store->openBox(QStringLiteral("MyBox"))->replaceAll(doctors(3000, QStringLiteral("generation 0")));
}

void run(const QString& write, const QString& folder) {
  // "color" is set by prepare() alone and "day" by this turn alone, so a file holding both, or
  // neither, is neither the old state nor the new.
  if (write == QLatin1String("preferences")) {
    // One turn of writes, saved together: a sign-out and the next sign-in.
    callPlugin(folder,
               {{QStringLiteral("clear"), {}},
                {QStringLiteral("setString"), keyValue(QStringLiteral("id"), QStringLiteral("18"))},
                {QStringLiteral("setString"), keyValue(QStringLiteral("company"), QStringLiteral("other"))},
                {QStringLiteral("setBool"), keyValue(QStringLiteral("logedIn"), false)},
                {QStringLiteral("setStringList"),
                 keyValue(QStringLiteral("topicList"), QStringList{QStringLiteral("other")})},
                {QStringLiteral("setInt"), keyValue(QStringLiteral("day"), qlonglong(2))}});
    return;
  }
  const auto store = openStore(folder);
  // The added doctor has the id 0, as the first old one does; the name "added doctor 0" sets it
  // apart.
  if (write == QLatin1String("add"))
    store->openBox(QStringLiteral("MyBox"))->add(doctors(1, QStringLiteral("added")).first());
  if (write == QLatin1String("put"))
    store->openBox(QStringLiteral("notifications"))
        ->put(QStringLiteral("notifications"), notifications(40, QStringLiteral("new")));
  // 2500 entries replace 3000, so leftovers of the longer old list would show as extra lines in
  // the summary.
  if (write == QLatin1String("replaceAll"))
    store->openBox(QStringLiteral("MyBox"))->replaceAll(doctors(2500, QStringLiteral("generation 1")));
}

QString summary(const QString& write, const QString& folder) {
  const QStringList damaged = QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
  if (!damaged.isEmpty()) return QStringLiteral("damaged: ") + damaged.join(u' ');
  if (write == QLatin1String("preferences")) {
    QFile file(preferencesFile(folder));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("no file");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
      return QStringLiteral("damaged: ") + error.errorString();
    // Parsing and writing again as compact JSON removes differences in white space, so equal
    // contents give equal texts.
    return QString::fromUtf8(QJsonDocument(document.object()).toJson(QJsonDocument::Compact));
  }
  const auto store = openStore(folder);
  const QString name =
      write == QLatin1String("put") ? QStringLiteral("notifications") : QStringLiteral("MyBox");
  platform::Box* box = store->openBox(name);
  // The folder is searched again because opening the box comes after the first search and may
  // itself have set a file aside.
  if (!QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty())
    return QStringLiteral("damaged");
  QStringList lines;
  box->forEach([&](const platform::BoxKey& key, const QVariant& value) {
    // A new writer for each entry keeps its bytes apart from those of the entry before. Values
    // become hex through the store's own adapters, so types without a text form can be compared
    // byte by byte.
    platform::BoxWriter writer(&store->adapters());
    writer.write(value);
    lines << key.toText() + u'=' + QString::fromLatin1(writer.bytes().toHex());
  });
  return lines.join(u'\n');
}

}  // namespace store_states
