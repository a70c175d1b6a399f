#pragma once

#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "fake_time_server.h"

#include "app_host.h"

#include "platform/state/router.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>

namespace platform {
class Preferences;
}

namespace testing_support {

// A screen under test in the whole application: the fake backend and time server, the application
// started through its splash, and the probe of what the user is shown. Signed in by default (see
// AppFixture::signedIn), so the application starts on "/home"; the test opens its screen from
// there as the user would.
class ScreenFixture {
 public:
  struct Options {
    bool signedIn = true;
    // Signed in: written over the signed-in session (an invalid value leaves a key out).
    // Signed out: the preferences a previous run left.
    QVariantMap session;
    // Stand-in pages: a label named "page" + route, recording how it was opened (see opened). A
    // stand-in of one of the application's pages takes its place once start-up is over.
    QStringList pages;
    QSize windowSize{1000, 700};
    // Adjusts the configuration built against the fakes.
    std::function<void(AppConfig&)> configure;
    // Runs on the host before start-up, after the stand-in pages are added.
    std::function<void(AppHost&)> beforeStart;
  };

  ScreenFixture() : ScreenFixture(Options{}) {}
  explicit ScreenFixture(Options options);
  ScreenFixture(const ScreenFixture&) = delete;
  ScreenFixture& operator=(const ScreenFixture&) = delete;

  FakeBackend backend;
  FakeTimeServer time;
  std::unique_ptr<AppFixture> app;
  std::unique_ptr<AppProbe> probe;
  // The stand-in pages opened, with the arguments each was opened with, in order.
  QList<std::pair<QString, QVariant>> opened;

  AppHost& host() const { return app->host(); }
  platform::Router& router() const { return app->router(); }
  // The raw preferences behind the session.
  platform::Preferences& preferences() const;
  QWidget* page() const { return router().currentPage(); }

  // Opens `route` on top of the stack, as a push from the page on show does (its result not waited
  // for). Both return once the page on show is complete (see platform::setPageComplete).
  void open(const QString& route, const QVariant& arguments = {});
  // Opens `route` in place of the whole stack, as a tab or a menu does.
  void openAlone(const QString& route, const QVariant& arguments = {});
  // Runs the event loop until the page on show has all its content.
  void waitForCompletePage() const;
  // ... and until it has entered: the live page is drawn in the window, not its picture (for a
  // test that reads the window's pixels).
  void waitForShownPage() const;

  // The widget of the page on show named `name`.
  template <class T = QWidget>
  T* find(const QString& name) const {
    return page() ? page()->findChild<T*>(name) : nullptr;
  }
  // The controller of type C registered now (the page's, or an app-wide one).
  template <class C>
  C* controller() const {
    return host().registry().find<C>();
  }
  // The content of the dialog on top; null when none is open.
  QWidget* dialog() const;

  // The file picker answers every pick with `paths`, in order (none: the user cancels).
  void pickerAnswers(const QStringList& paths);
  // The open-file plugin records each path it is asked to open and opens nothing.
  std::shared_ptr<QStringList> recordOpens();
  // Pictures of `sizes` in `folder`, as PNG files, in order.
  static QStringList pictures(const QString& folder, const QList<QSize>& sizes);
};

}  // namespace testing_support
