#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>

#include <functional>

#include <memory>

#include "app_host.h"

class MyService;

// The start-up checks of the splash page, raced against the start-up limit (15 seconds):
//   signed in:   the account still approved? (an inactive or removed account ends the session and
//                shows why on the sign-in page), then the session start is logged with the version;
//   everyone:    a newer patch of the application logic?
// A time-out or a failure first moves to "/home"; the checks go on and their late results still
// take effect: the approval verdict is awaited for up to two minutes, so a late "inactive" still
// ends the session. The check owns itself through its coroutines: it outlives the splash page.
class InitializeCheck {
 public:
  explicit InitializeCheck(AppHost& host);

  // Never fails.
  QCoro::Task<> initializeCheck();
  // True once the approval check has ended the session: nothing may move the user away from the
  // sign-in page after that.
  bool sessionEnded() const { return m_state->sessionEnded; }

  // The splash calls this once it has made its move. A patch installed before then has its
  // "Update Complete" dialog shown now, over the page the user lands on, since the move closes
  // every dialog; one installed later shows it at once.
  void afterMove();

  static constexpr const char* kVersion = "1.3.6";

  // What the splash page starts: the checks, then the move to "/home" for a signed-in user or to
  // "/SignIn" (none when the checks ended the session), then the host is told start-up settled.
  // Belongs to the application, not to the page: the page may be gone when the checks end.
  // `ready`, when given, is awaited too before the move (the next page's preparation, started
  // alongside the checks).
  static QCoro::Task<> checkThenMove(QPointer<AppHost> host, std::function<QCoro::Task<>()> ready = {});

 private:
  struct State {
    QPointer<AppHost> host;  // the checks outlive pages, not the application
    MyService* service;
    bool sessionEnded = false;
    bool moved = false;        // the splash has made its move
    bool updateReady = false;  // a patch was installed before that move
  };
  static void showUpdateComplete(AppHost& host);
  // The host, or the failure that ends the checks when the application has gone meanwhile.
  static AppHost& alive(const State& state);
  static QCoro::Task<> _performInitialization(std::shared_ptr<State> state);
  static QCoro::Task<> _checkUserApproved(std::shared_ptr<State> state);
  static QCoro::Task<> _initializeSendData(std::shared_ptr<State> state);
  static QCoro::Task<> _checkForCodePushUpdate(std::shared_ptr<State> state);

  std::shared_ptr<State> m_state;
};
