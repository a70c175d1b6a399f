#pragma once

#include <QString>
#include <QUrl>

// The settings fixed when the application is built. The program always runs with defaults(); tests
// build their own (a loopback backend, short limits) — the one override there is.
struct AppConfig {
  QUrl base;           // the backend's base address; every endpoint lies under <base>/API2/
  QString timeServer;  // network time server
  quint16 timePort = 123;

  int probeTimeoutMs = 5000;        // reachability probe
  int requestInactivityMs = 30000;  // a post or transfer fails after this long without a byte moving
  int timeQueryTimeoutMs = 5000;    // network time query
  int startupLimitMs = 15000;       // start-up checks
  int approvalWaitMs = 120000;      // the start-up approval check waits this long for its verdict
  int snackbarDurationMs = 60000;   // the error and success snackbar
  int buttonWaitingMs = 1000;       // the "Waiting..." face of a submit button after its action

  static AppConfig defaults();
};
