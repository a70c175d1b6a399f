#pragma once

#include "test_engine.h"

#include "app_host.h"

#include "platform/state/page_context.h"
#include "platform/state/route_table.h"

#include <QMainWindow>

#include <functional>
#include <memory>

namespace platform {
class Preferences;
class Router;
}  // namespace platform

namespace testing_support {

class FakeBackend;
class FakeTimeServer;

// A whole application as the program runs it, minus the program: a window with the engine's view,
// the real stores in a temporary folder, start-up and the root built. Tests add their own pages.
class AppFixture {
 public:
  struct Options {
    QSize windowSize{1000, 700};
    QVariantMap preferences;  // stored before start-up, as a previous run would have left them
    AppConfig config = testConfig();
    // Runs on the host before start-up: pages to be found at the first move, a scripted updater.
    std::function<void(AppHost&)> beforeStart;
  };
  AppFixture() : AppFixture(Options{}) {}
  explicit AppFixture(Options options);
  AppFixture(QSize windowSize, const QVariantMap& preferences = {})
      : AppFixture(Options{windowSize, preferences, testConfig(), {}}) {}

  // A backend and time server that cannot be reached, and short limits.
  static AppConfig testConfig();
  // Signed in (id "17" of the firm "zorv", with its topic saved) against `backend` and `time`,
  // with `session` written over that; a key given an invalid value is left out. The backend is
  // scripted so that the splash's checks pass: the account approved, the session start taken, no
  // notifications to pull. The application starts on "/home".
  static Options signedIn(FakeBackend& backend, FakeTimeServer& time, const QVariantMap& session = {});
  ~AppFixture();

  AppHost& host() { return *m_host; }
  platform::Router& router();
  // The raw preferences behind the session.
  platform::Preferences& preferences();
  QMainWindow& window() { return *m_window; }
  TestEngine& testEngine() { return *m_engine; }

  // A page that is a label with its route's name, built by `extra` when given.
  static void addPage(AppHost& host, const QString& path);
  void addPage(const QString& path, std::function<void(platform::PageContext&, QWidget* page)> extra = {},
               platform::Transition transition = platform::Transition::Default, int durationMs = 0);

  // The statuses the application asked to exit with.
  QList<int> exitRequests;

 private:
  std::unique_ptr<TestEngine> m_engine;
  std::unique_ptr<QMainWindow> m_window;
  AppHost* m_host = nullptr;
};

// Widgets of `root` whose object name is `name`, in tree order.
template <class T = QWidget>
T* findByName(QWidget* root, const QString& name) {
  return root ? root->findChild<T*>(name) : nullptr;
}

}  // namespace testing_support
