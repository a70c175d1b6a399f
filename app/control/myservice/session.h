#pragma once

#include "control/myservice/session_keys.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppHost;
class QObject;
struct SessionRow;
namespace platform {
class Preferences;
}
namespace testing_support {
class SessionAccess;
}

// A text key of the session: absent when it was never written (or holds a value of another type).
class SessionText : public std::optional<QString> {
 public:
  using std::optional<QString>::optional;
  SessionText(std::optional<QString> value) : std::optional<QString>(std::move(value)) {}

  // As requests send it: the text, "null" when absent.
  QString textForm() const { return value_or(QStringLiteral("null")); }
  // As screens and records take it: the empty text when absent.
  QString orEmpty() const { return value_or(QString()); }
};

// The session and the settings of this device, as the preferences store keeps them: a typed reader
// of every key (with the default its readers apply), its writers, and the one writer of the user
// row that sign-in and the session refresh share. It is the application's only way to the store:
// no other part of it reaches the preferences client.
//
// A handle, built where it is needed: Session(host).company(). Before start-up has opened the store
// it reads every key as absent and writes nothing (each write completes with false).
//
// The writes change what the next read sees at once; their tasks complete when the store's file
// has been written (true) or could not be (false, the values read back from the file).
class Session {
 public:
  explicit Session(AppHost& host);

  bool isOpen() const { return m_store != nullptr; }

  // ---- the user, as sign-in and the session refresh wrote it
  bool logedIn() const;  // a sign-in completed; false when absent
  SessionText id() const;
  SessionText username() const;
  SessionText position() const;  // the job title
  SessionText zone() const;      // several zones are joined by ","
  SessionText email() const;
  SessionText rule() const;  // "0" field user, "1" zone leader, "2" company-wide
  SessionText company() const;
  SessionText timeEnter() const;  // the lower bound of the pulled notifications
  std::optional<QStringList> topicList() const;
  SessionText previousZone() const;  // the zone whose doctors the MSL doctor cache holds

  // Company-wide users ("rule" "2") and MSL staff ("position" "MSL" or "MSL Junior").
  bool isCompanyWideOrMsl() const;

  // ---- the device's settings
  bool isDarkMode() const;              // false when absent
  qint64 day() const;                   // the late-entry day offset; 1 when absent
  qint64 hours() const;                 // the late-entry hour; 12 when absent
  std::optional<qint64> color() const;  // the late-entry colour as ARGB

  // ---- writers
  // The user row: on a sign-in (`signInId` given) "id" first, then the row's six keys in their
  // order, then "logedIn"; on a refresh the row's six keys alone; "timeEnter" last either way.
  // Every write has started when this returns; the task completes with true once all were saved.
  QCoro::Task<bool> saveUser(SessionRow row, QString timeEnter,
                             std::optional<QString> signInId = std::nullopt);
  QCoro::Task<bool> setId(QString id);
  QCoro::Task<bool> setEmail(QString email);
  // The name and zones the profile edit changes.
  QCoro::Task<bool> setUsername(QString username);
  QCoro::Task<bool> setZone(QString zone);
  QCoro::Task<bool> setTimeEnter(QString time);
  QCoro::Task<bool> setTopicList(QStringList topics);
  QCoro::Task<bool> removeTopicList();
  QCoro::Task<bool> setDarkMode(bool dark);
  QCoro::Task<bool> setDay(qint64 day);
  QCoro::Task<bool> setHours(qint64 hours);
  QCoro::Task<bool> setColor(qint64 argb);
  QCoro::Task<bool> setPreviousZone(QString zone);
  QCoro::Task<bool> removePreviousZone();
  // Removes every key: the sign-out, the end of a deactivated account's session.
  QCoro::Task<bool> clear();

  // Calls `onCleared` after every clear() of the store for as long as `context` lives.
  QMetaObject::Connection onCleared(QObject* context, std::function<void()> onCleared) const;
  // Calls `onChanged` with the key after every write of a key (and every key a reload of the store
  // found changed), for as long as `context` lives.
  QMetaObject::Connection onChanged(QObject* context,
                                    std::function<void(const QString& key)> onChanged) const;

 private:
  friend class testing_support::SessionAccess;
  SessionText text(const QString& key) const;
  platform::Preferences* m_store;
};
