/*
 * Gives typed access to the preferences store that MyService opened, looked up once when a handle
 * is built. Getters ask the store on every call and turn an absent key into a default or an empty
 * optional; writers hand back the store's own task, so no value is cached here. A null m_store is
 * the one state the accessors check: reads then act as if the key were absent, and writes complete
 * with false. saveUser differs in starting several writes and joining their answers through
 * allSaved.
 */
#include "control/myservice/session.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session_row.h"

#include "platform/preferences/preferences.h"

#include <vector>

namespace {
// The writers are plain functions that pass on the store's task, so their branch without a store
// needs a task as well.
QCoro::Task<bool> notSaved() { co_return false; }

// Completes when every write has been answered: true when all of them were saved.
QCoro::Task<bool> allSaved(std::vector<QCoro::Task<bool>> writes) {
  // Stays true for an empty list. The vector is taken by value, which keeps the tasks alive in
  // this coroutine's frame after saveUser has returned.
  bool saved = true;
  for (QCoro::Task<bool>& write : writes) {
    // Awaited before the && below, so a failed write does not cut the wait short: answers true,
    // false, true are all awaited and give false.
    const bool ok = co_await write;
    saved = saved && ok;
  }
  co_return saved;
}
}  // namespace

Session::Session(AppHost& host) {
  // The pointer is copied once. A handle built before the service is registered or its store is
  // set stays closed for its whole life, so build a new one after start-up.
  MyService* service = host.registry().find<MyService>();
  m_store = service ? service->m_preferences : nullptr;
}

SessionText Session::text(const QString& key) const {
  return m_store ? m_store->getString(key) : std::nullopt;
}

bool Session::logedIn() const { return m_store && m_store->getBool(SessionKeys::logedIn).value_or(false); }
SessionText Session::id() const { return text(SessionKeys::id); }
SessionText Session::username() const { return text(SessionKeys::username); }
SessionText Session::position() const { return text(SessionKeys::position); }
SessionText Session::zone() const { return text(SessionKeys::zone); }
SessionText Session::email() const { return text(SessionKeys::email); }
SessionText Session::rule() const { return text(SessionKeys::rule); }
SessionText Session::company() const { return text(SessionKeys::company); }
SessionText Session::timeEnter() const { return text(SessionKeys::timeEnter); }
SessionText Session::previousZone() const { return text(SessionKeys::previousZone); }

std::optional<QStringList> Session::topicList() const {
  return m_store ? m_store->getStringList(SessionKeys::topicList) : std::nullopt;
}

bool Session::isCompanyWideOrMsl() const {
  // An absent position becomes the empty text and an absent rule equals no text, so a session
  // without both gives false. The matches are exact: "msl" does not count.
  const QString job = position().orEmpty();
  return rule() == QStringLiteral("2") || job == QLatin1String("MSL") || job == QLatin1String("MSL Junior");
}

bool Session::isDarkMode() const {
  return m_store && m_store->getBool(SessionKeys::isDarkMode).value_or(false);
}

// The default covers both a closed store and an absent key; a stored 0 is returned as 0.
qint64 Session::day() const {
  return m_store ? m_store->getInt(SessionKeys::day).value_or(SessionKeys::kDefaultDay)
                 : SessionKeys::kDefaultDay;
}

qint64 Session::hours() const {
  return m_store ? m_store->getInt(SessionKeys::hours).value_or(SessionKeys::kDefaultHours)
                 : SessionKeys::kDefaultHours;
}

// Unlike day() and hours(), no default is applied: the caller has to handle the empty result.
std::optional<qint64> Session::color() const {
  return m_store ? m_store->getInt(SessionKeys::color) : std::nullopt;
}

// Not a coroutine itself: the setString and setBool calls run during this call, and only the wait
// for their answers is left to the returned task.
QCoro::Task<bool> Session::saveUser(SessionRow row, QString timeEnter, std::optional<QString> signInId) {
  if (!m_store) return notSaved();
  platform::Preferences& store = *m_store;
  // Started here, in this order, before anything waits: the next read sees the whole row.
  std::vector<QCoro::Task<bool>> writes;
  // Without signInId, neither "id" nor "logedIn" is touched, so a refresh leaves the stored
  // sign-in as it is.
  if (signInId) writes.push_back(store.setString(SessionKeys::id, *signInId));
  writes.push_back(store.setString(SessionKeys::username, row.username));
  writes.push_back(store.setString(SessionKeys::position, row.position));
  writes.push_back(store.setString(SessionKeys::zone, row.zone));
  writes.push_back(store.setString(SessionKeys::email, row.email));
  writes.push_back(store.setString(SessionKeys::rule, row.rule));
  writes.push_back(store.setString(SessionKeys::company, row.company));
  if (signInId) writes.push_back(store.setBool(SessionKeys::logedIn, true));
  writes.push_back(store.setString(SessionKeys::timeEnter, timeEnter));
  return allSaved(std::move(writes));
}

QCoro::Task<bool> Session::setId(QString id) {
  return m_store ? m_store->setString(SessionKeys::id, std::move(id)) : notSaved();
}

QCoro::Task<bool> Session::setEmail(QString email) {
  return m_store ? m_store->setString(SessionKeys::email, std::move(email)) : notSaved();
}

QCoro::Task<bool> Session::setUsername(QString username) {
  return m_store ? m_store->setString(SessionKeys::username, std::move(username)) : notSaved();
}

QCoro::Task<bool> Session::setZone(QString zone) {
  return m_store ? m_store->setString(SessionKeys::zone, std::move(zone)) : notSaved();
}

QCoro::Task<bool> Session::setTimeEnter(QString time) {
  return m_store ? m_store->setString(SessionKeys::timeEnter, std::move(time)) : notSaved();
}

QCoro::Task<bool> Session::setTopicList(QStringList topics) {
  return m_store ? m_store->setStringList(SessionKeys::topicList, std::move(topics)) : notSaved();
}

// Leaves topicList() empty, and NotificationController::fetch then returns false before it sends a
// request.
QCoro::Task<bool> Session::removeTopicList() {
  return m_store ? m_store->remove(SessionKeys::topicList) : notSaved();
}

QCoro::Task<bool> Session::setDarkMode(bool dark) {
  return m_store ? m_store->setBool(SessionKeys::isDarkMode, dark) : notSaved();
}

QCoro::Task<bool> Session::setDay(qint64 day) {
  return m_store ? m_store->setInt(SessionKeys::day, day) : notSaved();
}

QCoro::Task<bool> Session::setHours(qint64 hours) {
  return m_store ? m_store->setInt(SessionKeys::hours, hours) : notSaved();
}

QCoro::Task<bool> Session::setColor(qint64 argb) {
  return m_store ? m_store->setInt(SessionKeys::color, argb) : notSaved();
}

QCoro::Task<bool> Session::setPreviousZone(QString zone) {
  return m_store ? m_store->setString(SessionKeys::previousZone, std::move(zone)) : notSaved();
}

QCoro::Task<bool> Session::removePreviousZone() {
  return m_store ? m_store->remove(SessionKeys::previousZone) : notSaved();
}

// The device's settings go with the user's keys: afterwards isDarkMode() reads false, day() 1 and
// hours() 12.
QCoro::Task<bool> Session::clear() { return m_store ? m_store->clear() : notSaved(); }

// Without a store the returned connection is invalid and nothing is connected later, even if the
// store opens afterwards.
QMetaObject::Connection Session::onCleared(QObject* context, std::function<void()> onCleared) const {
  if (!m_store) return {};
  return QObject::connect(m_store, &platform::Preferences::cleared, context, std::move(onCleared));
}

QMetaObject::Connection Session::onChanged(QObject* context,
                                           std::function<void(const QString& key)> onChanged) const {
  if (!m_store) return {};
  return QObject::connect(m_store, &platform::Preferences::changed, context, std::move(onChanged));
}
