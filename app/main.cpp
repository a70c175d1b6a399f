#include "main.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "my_app.h"

#include "engine/engine.h"
#include "platform/tasks/spawn.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <exception>

Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")

QCoro::Task<> appMain(AppHost& hostRef) {
  const QPointer<AppHost> host(&hostRef);
  co_await initializeApp(*host);
  MyApp::build(AppHost::alive(host));
}

QCoro::Task<> startApp(AppHost& hostRef) {
  const QPointer<AppHost> guard(&hostRef);
  QString failure;
  try {
    co_await appMain(*guard);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  if (failure.isEmpty()) co_return;
  const QString message = QStringLiteral("Velmora could not start: ") + failure;
  qCCritical(lcStartup).noquote() << message;
  // No page can show it (the root was never built), so a plain window does; the process ends with
  // status 1 once it is closed. Not run modally: nothing here may nest an event loop.
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Velmora"), message, QMessageBox::Ok);
  box->setObjectName(QStringLiteral("startupFailureDialog"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, [guard] {
    // Posted, so that it ends the event loop even when the box closes before the loop runs.
    QTimer::singleShot(0, qApp, [guard] {
      if (guard)
        guard->exitProcess(1);
      else
        QCoreApplication::exit(1);
    });
  });
  box->open();
}

extern "C" Q_DECL_EXPORT void velmora_app_main(engine::Engine* engine) {
  auto* host = new AppHost(*engine, AppConfig::defaults(), engine);
  platform::spawn("the application's start", startApp(*host));
}
