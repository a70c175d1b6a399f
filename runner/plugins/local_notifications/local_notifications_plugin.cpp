/*
 * Keeps reminders in memory and in a JSON file, and shows each through the sink once its moment
 * has come. Changes from the channel are made on a copy of the map, which commit() writes to the
 * file before it replaces m_reminders. One single-shot timer serves all reminders: arm() sets it
 * for the earliest one, check() takes out and shows what is due and then arms it again. start()
 * must load the file before anything else touches the map, so both the constructor's delayed call
 * and handle() go through it. Moments are compared as milliseconds since the epoch, whatever their
 * zone.
 */
#include "plugins/local_notifications/local_notifications_plugin.h"

#include "plugins/common/json_file.h"

#include "engine/plugin_channels.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcLocalNotifications, "velmora.runner.notifications")

namespace {
const QString kRemindersKey = QStringLiteral("reminders");
const QString kInvalidId = QStringLiteral("invalid-id");
const QString kInvalidDate = QStringLiteral("invalid-date");
const QString kIdMessage = QStringLiteral("The id must be a signed 32-bit integer");

// Held in 64 bits so that a number outside the 32-bit range can be compared before it is narrowed.
constexpr qint64 kMinId = std::numeric_limits<qint32>::min();
constexpr qint64 kMaxId = std::numeric_limits<qint32>::max();

// An id from the channel: any integral number in the signed 32-bit range. Texts, booleans and
// fractions are not ids.
std::optional<qint32> readId(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
      const qint64 number = value.toLongLong();
      if (number < kMinId || number > kMaxId) return std::nullopt;
      return qint32(number);
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: {
      // Read as unsigned, so a very large value cannot turn negative and slip under the limit. No
      // lower bound is needed.
      const quint64 number = value.toULongLong();
      if (number > quint64(kMaxId)) return std::nullopt;
      return qint32(number);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const double number = value.toDouble();
      // Checked before the cast, because converting a double that does not fit the integer type is
      // undefined. 5.0 passes; 5.5, 2147483648.0 and NaN do not.
      if (!std::isfinite(number) || number != std::trunc(number) || number < double(kMinId) ||
          number > double(kMaxId))
        return std::nullopt;
      return qint32(number);
    }
    default:
      return std::nullopt;
  }
}

// An absent text reads as empty; any other type is refused.
std::optional<QString> readText(const QVariantMap& arguments, const QString& key) {
  const QVariant value = arguments.value(key);
  if (!value.isValid() || value.isNull()) return QString();
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

// An ISO 8601 date and time that names its offset ("+03:00" or "Z"); without one the text does not
// say which moment it is.
std::optional<QDateTime> readMoment(const QString& text) {
  // Lets through endings such as "Z", "+03", "+0300" and "+03:00". Without this test Qt would read
  // a text with no offset as local time, and the moment would depend on the machine's settings.
  static const QRegularExpression offsetAtEnd(QStringLiteral("(Z|[+-]\\d\\d(:?\\d\\d)?)$"));
  if (!offsetAtEnd.match(text).hasMatch()) return std::nullopt;
  const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!moment.isValid()) return std::nullopt;
  return moment;
}

QString isoText(const QDateTime& moment) {
  // Milliseconds are written only when they are not zero. For a moment with a zone or an offset Qt
  // appends the offset, which readMoment() requires when the file is loaded again.
  return moment.toString(moment.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs);
}

// The keys and formats must stay in step with fromJson(), which reads them back at the next start.
QJsonObject toJson(const Reminder& reminder) {
  QJsonObject object;
  object.insert(QStringLiteral("id"), reminder.id);
  object.insert(QStringLiteral("title"), reminder.title);
  object.insert(QStringLiteral("body"), reminder.body);
  object.insert(QStringLiteral("payload"), reminder.payload);
  object.insert(QStringLiteral("when"), isoText(reminder.when));
  object.insert(QStringLiteral("timeZone"), reminder.timeZone);
  return object;
}

std::optional<Reminder> fromJson(const QJsonObject& object) {
  const QJsonValue id = object.value(QStringLiteral("id"));
  // JSON numbers are read as doubles, so readId() repeats its checks for fractions and range here.
  // An absent id is not a number and ends here as well.
  if (!id.isDouble()) return std::nullopt;
  const std::optional<qint32> storedId = readId(id.toDouble());
  const std::optional<QDateTime> moment = readMoment(object.value(QStringLiteral("when")).toString());
  if (!storedId || !moment) return std::nullopt;
  Reminder reminder;
  reminder.id = *storedId;
  // An absent or non-text value reads as empty from here on, so only a bad id or moment makes a
  // stored reminder unreadable.
  reminder.title = object.value(QStringLiteral("title")).toString();
  reminder.body = object.value(QStringLiteral("body")).toString();
  reminder.payload = object.value(QStringLiteral("payload")).toString();
  reminder.timeZone = object.value(QStringLiteral("timeZone")).toString();
  // The stored offset fixes the instant. A zone the machine no longer knows keeps that offset.
  const QTimeZone zone(reminder.timeZone.toUtf8());
  // Changes how the moment reads, not the instant: 09:00+00:00 becomes 11:00 in a zone two hours
  // ahead.
  reminder.when = zone.isValid() ? moment->toTimeZone(zone) : *moment;
  return reminder;
}

// The clock and the sink may be a caller's own: nothing they throw may leave a slot.
template <class Step>
void guarded(Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    qCWarning(lcLocalNotifications) << "the reminders could not be checked:" << error.what();
  }
}

// Made for the channel's answer. The zone's name is left out; the offset within "when" still fixes
// the instant.
QVariantMap toVariant(const Reminder& reminder) {
  QVariantMap map;
  map.insert(QStringLiteral("id"), reminder.id);
  map.insert(QStringLiteral("title"), reminder.title);
  map.insert(QStringLiteral("body"), reminder.body);
  map.insert(QStringLiteral("payload"), reminder.payload);
  map.insert(QStringLiteral("when"), isoText(reminder.when));
  return map;
}
}  // namespace

LocalNotificationsPlugin::LocalNotificationsPlugin(LocalNotificationsOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_path(m_options.filePath) {
  if (m_path.isEmpty())
    m_path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                 .absoluteFilePath(QStringLiteral("reminders.json"));
  if (!m_options.sink) m_options.sink = std::make_shared<DesktopNotificationSink>();
  // A QTimer takes an int of milliseconds; a step of at least 1 ms keeps a broken setting from spinning.
  m_options.maxStep = std::clamp(m_options.maxStep, std::chrono::milliseconds(1),
                                 std::chrono::milliseconds(std::numeric_limits<int>::max()));
  // Fires once per arm(); check() ends by arming again, so the waits follow one another without
  // overlapping.
  m_timer.setSingleShot(true);
  // Qt's default coarse timer may be off by about five percent of the interval, which is minutes
  // on a wait of an hour.
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, [this] { guarded([this] { check(); }); });
  // Reminders missed while the application was closed are shown once the event loop runs, when the
  // application's window is there to show them on.
  QTimer::singleShot(0, this, [this] { guarded([this] { start(); }); });
}

LocalNotificationsPlugin* LocalNotificationsPlugin::registerWith(engine::Channels& channels, QObject* owner,
                                                                 LocalNotificationsOptions options) {
  // The owner deletes the plugin, and the guarded pointer below then reads as null.
  auto* plugin = new LocalNotificationsPlugin(std::move(options), owner);
  // The channel may outlive the plugin (tests restart it): a call after that reaches no plugin.
  QPointer<LocalNotificationsPlugin> guard(plugin);
  channels.setHandler(
      engine::plugin_channels::kLocalNotifications,
      [guard](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        if (!guard) return reply.notImplemented();
        try {
          guard->handle(method, arguments, reply);
        } catch (const std::exception& error) {
          reply.error(QStringLiteral("internal"), QString::fromUtf8(error.what()));
        }
      });
  return plugin;
}

QDateTime LocalNotificationsPlugin::now() const {
  // A clock given in the options replaces the system's for both scheduling and checking, so the
  // two agree on what is past.
  return m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc();
}

void LocalNotificationsPlugin::start() {
  if (m_started) return;
  // Set before the work is done: a sink that calls back into handle() during check() would
  // otherwise load the file a second time.
  m_started = true;
  load();
  check();
}

void LocalNotificationsPlugin::handle(const QString& method, const QVariant& arguments,
                                      const engine::ChannelReply& reply) {
  // A call can arrive before the constructor's delayed start. Without this line a first
  // "zonedSchedule" would save a map holding only the new reminder and overwrite those in the
  // file.
  start();
  const QVariantMap args = arguments.toMap();
  if (method == QLatin1String("zonedSchedule")) {
    zonedSchedule(args, reply);
  } else if (method == QLatin1String("cancel")) {
    cancel(args, reply);
  } else if (method == QLatin1String("cancelAll")) {
    // An empty map goes the same way as any other change, so the file is emptied before the memory
    // is.
    commit({}, reply);
  } else if (method == QLatin1String("pendingNotificationRequests")) {
    QVariantList list;
    // Listed by id, the map's order, not by moment.
    for (const Reminder& reminder : m_reminders) list.append(toVariant(reminder));
    reply.success(list);
  } else {
    reply.notImplemented();
  }
}

// Checks everything first and answers with the first problem found; nothing is changed until
// commit() at the end.
void LocalNotificationsPlugin::zonedSchedule(const QVariantMap& arguments,
                                             const engine::ChannelReply& reply) {
  const std::optional<qint32> id = readId(arguments.value(QStringLiteral("id")));
  if (!id) return reply.error(kInvalidId, kIdMessage);

  const std::optional<QString> title = readText(arguments, QStringLiteral("title"));
  const std::optional<QString> body = readText(arguments, QStringLiteral("body"));
  const std::optional<QString> payload = readText(arguments, QStringLiteral("payload"));
  if (!title || !body || !payload)
    return reply.error(QStringLiteral("invalid-arguments"),
                       QStringLiteral("title, body and payload are texts"));

  const QString zoneName = arguments.value(QStringLiteral("timeZone")).toString();
  const QTimeZone zone(zoneName.toUtf8());
  if (zoneName.isEmpty() || !zone.isValid())
    return reply.error(QStringLiteral("invalid-timezone"),
                       QStringLiteral("Unknown time zone \"%1\"").arg(zoneName));

  const std::optional<QDateTime> moment = readMoment(arguments.value(QStringLiteral("when")).toString());
  if (!moment)
    return reply.error(kInvalidDate,
                       QStringLiteral("The moment must be an ISO 8601 date and time with its offset"));
  // The offset picks the instant; it must be the zone's own at that instant, so that the reminder
  // reads as the wall-clock time it was chosen as (this also tells apart the two readings of a
  // wall-clock time that a daylight-saving change repeats).
  const QDateTime inZone = moment->toTimeZone(zone);
  // For example, 12:00+03:00 in a zone that is at +02:00 at that instant becomes 11:00+02:00; the
  // offsets, 10800 and 7200 seconds, differ, and the call is refused.
  if (inZone.offsetFromUtc() != moment->offsetFromUtc())
    return reply.error(
        kInvalidDate,
        QStringLiteral("The offset of the moment is not the one of %1 at that time").arg(zoneName));
  // The present millisecond is refused too, matching check(), which treats an equal moment as due.
  if (moment->toMSecsSinceEpoch() <= now().toMSecsSinceEpoch())
    return reply.error(kInvalidDate, QStringLiteral("Must be a date in the future"));

  Reminder reminder;
  reminder.id = *id;
  reminder.title = *title;
  reminder.body = *body;
  reminder.payload = *payload;
  reminder.when = inZone;
  reminder.timeZone = zoneName;
  QMap<qint32, Reminder> next = m_reminders;
  // An id already in use is replaced, so scheduling it again moves the reminder instead of adding
  // a second one.
  next.insert(reminder.id, reminder);
  qCInfo(lcLocalNotifications).noquote()
      << "reminder" << reminder.id << "scheduled for" << isoText(reminder.when) << zoneName;
  commit(std::move(next), reply);
}

void LocalNotificationsPlugin::cancel(const QVariantMap& arguments, const engine::ChannelReply& reply) {
  const std::optional<qint32> id = readId(arguments.value(QStringLiteral("id")));
  if (!id) return reply.error(kInvalidId, kIdMessage);
  // Cancelling an unknown id succeeds without writing the file: the reminder is absent, as the
  // caller wanted.
  if (!m_reminders.contains(*id)) return reply.success(true);
  QMap<qint32, Reminder> next = m_reminders;
  next.remove(*id);
  commit(std::move(next), reply);
}

void LocalNotificationsPlugin::commit(QMap<qint32, Reminder> next, const engine::ChannelReply& reply) {
  // A reminder the file does not keep would be lost at the next start without anyone knowing, so a
  // failed write changes nothing and is reported.
  const QString problem = save(next);
  if (!problem.isEmpty()) {
    qCWarning(lcLocalNotifications).noquote() << "cannot save the reminders:" << problem;
    return reply.error(QStringLiteral("write-failed"), problem);
  }
  // Comes before arm(), which reads m_reminders: a new earliest reminder has to shorten the wait,
  // and a removed last one has to stop the timer.
  m_reminders = std::move(next);
  arm();
  reply.success(true);
}

void LocalNotificationsPlugin::check() {
  // Read once, so all reminders in this pass are measured against the same moment.
  const qint64 nowMs = now().toMSecsSinceEpoch();
  QList<Reminder> due;
  for (auto it = m_reminders.begin(); it != m_reminders.end();) {
    if (it->when.toMSecsSinceEpoch() <= nowMs) {
      due.append(*it);
      // erase() returns the following entry, so the loop steps forward only in the other branch;
      // stepping here as well would skip one.
      it = m_reminders.erase(it);
    } else {
      ++it;
    }
  }
  if (!due.isEmpty()) {
    // Saved before showing: a reminder is shown at most once, even if the application ends while
    // showing it.
    const QString problem = save(m_reminders);
    if (!problem.isEmpty())
      qCWarning(lcLocalNotifications).noquote() << "cannot save the reminders:" << problem;
    // The map gives them by id, so they are sorted by moment: id 7 from 08:00 is shown before id 3
    // from 09:00. Equal moments keep the order of their ids.
    std::stable_sort(due.begin(), due.end(), [](const Reminder& a, const Reminder& b) {
      return a.when.toMSecsSinceEpoch() < b.when.toMSecsSinceEpoch();
    });
    // Walks the local list, so a sink that schedules or cancels from within show() does not
    // disturb this loop.
    for (const Reminder& reminder : due) {
      qCInfo(lcLocalNotifications) << "reminder" << reminder.id << "is due";
      // Caught for each reminder, so one that fails does not keep the others from being shown.
      try {
        m_options.sink->show(reminder);
      } catch (const std::exception& error) {
        qCWarning(lcLocalNotifications) << "reminder" << reminder.id << "could not be shown:" << error.what();
      } catch (...) {
        qCWarning(lcLocalNotifications) << "reminder" << reminder.id << "could not be shown";
      }
    }
  }
  // Needed even when nothing was due, since the timer may have fired only because the wait was cut
  // to maxStep.
  arm();
}

void LocalNotificationsPlugin::arm() {
  if (m_reminders.isEmpty()) {
    m_timer.stop();
    return;
  }
  qint64 next = std::numeric_limits<qint64>::max();
  for (const Reminder& reminder : m_reminders) next = std::min(next, reminder.when.toMSecsSinceEpoch());
  // With 90 s to go and a maxStep of 60 s, the timer waits 60000 ms, check() finds nothing, and
  // the next wait is 30000 ms. The cap also bounds how long a changed system clock goes unnoticed.
  // A moment already past gives 0.
  const qint64 wait = std::clamp<qint64>(next - now().toMSecsSinceEpoch(), 0, m_options.maxStep.count());
  // Restarts a timer that is already running, so the old wait is dropped. The cast fits because
  // the constructor limits maxStep to the range of int.
  m_timer.start(int(wait));
  emit armed(wait);
}

void LocalNotificationsPlugin::load() {
  // The check looks only at the outer shape. A file without the list is moved aside as a whole,
  // while a bad entry inside a good list costs only itself.
  const std::optional<QJsonObject> stored = json_file::load(
      m_path, QStringLiteral("reminders"), lcLocalNotifications(), [](const QJsonObject& object) {
        return object.value(kRemindersKey).isArray() ? QString() : QStringLiteral("no list of reminders");
      });
  if (!stored) return;
  // An item that is not an object reads as an empty one and is dropped for want of an id. If an id
  // occurs twice, the later entry wins.
  for (const QJsonValue& item : stored->value(kRemindersKey).toArray()) {
    const std::optional<Reminder> reminder = fromJson(item.toObject());
    if (reminder)
      m_reminders.insert(reminder->id, *reminder);
    else
      qCWarning(lcLocalNotifications) << "a stored reminder cannot be read and is dropped";
  }
}

// Writes the map it is given, not m_reminders, so commit() can try a change before adopting it. No
// reminders make an empty list, which load() accepts.
QString LocalNotificationsPlugin::save(const QMap<qint32, Reminder>& reminders) const {
  QJsonArray list;
  for (const Reminder& reminder : reminders) list.append(toJson(reminder));
  QJsonObject object;
  object.insert(kRemindersKey, list);
  return json_file::save(m_path, object);
}
