#include "main.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "my_app.h"

#include "engine/engine.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <exception>

Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")

QCoro::Task<> appMain(AppHost& host) {
  co_await initializeApp(host);
  MyApp::build(host);
}

QCoro::Task<> startApp(AppHost& host) {
  QString failure;
  try {
    co_await appMain(host);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  if (failure.isEmpty()) co_return;
  qCCritical(lcStartup).noquote() << "Velmora could not start:" << failure;
  // Posted, so that it ends the event loop even when start-up fails before the loop runs.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

extern "C" Q_DECL_EXPORT void velmora_app_main(engine::Engine* engine) {
  auto* host = new AppHost(*engine, AppConfig::defaults(), engine);
  startApp(*host);
}
