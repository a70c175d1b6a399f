/*
 * Starts a demo backend, points a whole application at its addresses and signs in through the
 * page's own widgets, all within the constructor, so tests begin from the home page.
 */
#pragma once

#include "app_fixture.h"
#include "app_probe.h"
#include "demo_backend.h"

#include "model/design/customtextformfield.h"

#include "platform/state/router.h"
#include "platform/widgets/async_button.h"

#include <QTest>

#include <memory>

namespace testing_support {

// The whole application on the demo backend, signed in through the sign-in page as a demo account.
struct DemoSession {
  // Declared first so that it is destroyed last: the probe goes before the application, and the
  // application before the backend it talks to.
  demo::DemoBackend backend{0, 0};
  std::unique_ptr<AppFixture> app;
  std::unique_ptr<AppProbe> probe;

  explicit DemoSession(const QString& email) {
    AppFixture::Options options;
    options.config.base = backend.baseUrl();
    options.config.timeServer = QStringLiteral("127.0.0.1");
    options.config.timePort = backend.timePort();
    app = std::make_unique<AppFixture>(options);
    probe = std::make_unique<AppProbe>(app->host());
    QWidget* page = app->router().currentPage();
    QTest::keyClicks(page->findChild<CustomTextFormField*>("emailField")->editor(), email);
    QTest::keyClicks(page->findChild<CustomTextFormField*>("passwordField")->editor(), "Demo@2026");
    QTest::mouseClick(page->findChild<platform::AsyncButton*>("signInButton"), Qt::LeftButton);
    // Home must be the only page on the stack, not merely on top; after ten seconds this only
    // warns, and the test carries on.
    if (!QTest::qWaitFor([this] { return app->router().stackNames() == QStringList{"/home"}; }, 10000))
      qWarning("the sign-in did not reach home");
  }
  platform::Router& router() const { return app->router(); }
  template <class C>
  C* controller() const {
    return app->host().registry().find<C>();
  }
  // Read straight from the backend's data, without a request from the application.
  const demo::DemoUser* user(const QString& email) const { return backend.data().userByEmail(email); }
};

}  // namespace testing_support
