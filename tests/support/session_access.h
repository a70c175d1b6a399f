#pragma once

class AppHost;
namespace platform {
class Preferences;
}

namespace testing_support {

// The preferences client behind the application's session, which no part of the application
// reaches but through Session: tests read and write the raw keys with it (a value of the wrong
// type, what a previous run left, what the application stored). Null before start-up opened it.
class SessionAccess {
 public:
  static platform::Preferences* preferences(AppHost& host);
};

}  // namespace testing_support
