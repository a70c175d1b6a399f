#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

class AppHost;
class Session;
namespace testing_support {
class SessionAccess;
}

namespace platform {
class Preferences;
class BoxStore;
}  // namespace platform

// The app-wide service: holds the opened preferences store, which the application reaches through
// Session only, and the box store. Exactly one exists; it is registered by type during start-up and
// found by type everywhere else.
//
// Start-up order (each step waits for the one before):
//   _initializePreferences   open the store, register this service
//   _initializeBoxStore      the box store in the documents folder, adapters 0, 1, 2, then the boxes
//                            "MyBox", "item", "notifications"
//   _initializeThemeController  ThemeController, reading "isDarkMode"
class MyService : public QObject {
  Q_OBJECT
 public:
  explicit MyService(AppHost& host, QObject* parent = nullptr);

  AppHost& host() const { return m_host; }
  platform::BoxStore* boxStore() const;

  QCoro::Task<MyService*> init();
  QCoro::Task<> _initializePreferences();
  QCoro::Task<> _initializeBoxStore();
  void _initializeThemeController();

 private:
  friend class Session;
  friend class testing_support::SessionAccess;
  AppHost& m_host;
  platform::Preferences* m_preferences = nullptr;
};

// Registers the app-wide service, initialised. Throws when a store cannot be opened.
QCoro::Task<> initializeApp(AppHost& host);
