/*
 * Runs start-up and checks what it leaves behind, both when it succeeds and when the data folder
 * is unusable. The successful cases await initializeApp on an AppHost built over a TestEngine,
 * then look up the services in the registry. The failing cases put a plain file where a folder is
 * needed. One of them calls startApp in this process with exitProcess replaced, the other launches
 * the real program and reads its standard error.
 */
#include "session_access.h"
#include "settle.h"
#include "test_await.h"
#include "test_engine.h"
#include "test_paths.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "main.h"
#include "model/class/drname_for_test.h"
#include "model/theme/theme_services.h"

#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

using testing_support::await;
using testing_support::runPosted;
using testing_support::SessionAccess;
using testing_support::TestEngine;

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  void emptyStoresGiveEmptyBoxes();
  void darkModeIsRead_data();
  void darkModeIsRead();
  void failedStartShowsTheMessageThenExits();
  void failedStartPrintsOneMessage();
};

void TestStartup::emptyStoresGiveEmptyBoxes() {
  TestEngine host;
  AppHost app(host.engine());
  await(initializeApp(app));
  auto* service = app.registry().find<MyService>();
  QVERIFY(service);
  QVERIFY(SessionAccess::preferences(app));
  QVERIFY(SessionAccess::preferences(app)->keys().isEmpty());
  platform::BoxStore* store = service->boxStore();
  QVERIFY(store);
  // Start-up must open each box and also create its file, so an empty box already exists on disk
  // before anything is written to it.
  for (const char* name : {"MyBox", "item", "notifications"}) {
    QVERIFY2(store->isBoxOpen(name), name);
    QVERIFY(store->box(name)->isEmpty());
    QVERIFY(QFile::exists(store->filePath(name)));
  }
  QVERIFY(!store->isBoxOpen("notesbox"));
  QCOMPARE(store->directory(), host.documentsFolder());
  // The adapters 0, 1 and 2 are in force.
  QCOMPARE(store->adapters().byTypeId(0)->metaType(), QMetaType::fromType<DrnameForTest>());
  QVERIFY(store->adapters().byTypeId(1) && store->adapters().byTypeId(2));
  ThemeController* theme = app.registry().find<ThemeController>();
  QVERIFY(theme);
  QVERIFY(!theme->isDark());
  // Registering the service again anywhere gives the one of start-up.
  MyService other(app);
  // adopt has to hand back the instance from start-up, not &other, which is a local that dies with
  // this function.
  QCOMPARE(app.registry().adopt<MyService>(&other), service);
}

void TestStartup::darkModeIsRead_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("dark");
  QTest::newRow("true") << QVariant(true) << true;
  QTest::newRow("false") << QVariant(false) << false;
  QTest::newRow("a text is not a boolean") << QVariant("true") << false;
}

void TestStartup::darkModeIsRead() {
  QFETCH(QVariant, stored);
  QFETCH(bool, dark);
  QTemporaryDir dir;
  {
    // This engine and its preferences are gone before the second engine opens the same folder, so
    // the value checked below can only have come through dir.
    TestEngine host(dir.path());
    std::unique_ptr<platform::Preferences> prefs(await(platform::Preferences::open(host.channels())));
    // The stored type picks the setter. QVariant("true").toBool() is true, so converting without
    // this test would write the text row as a real boolean.
    if (stored.typeId() == QMetaType::Bool)
      QVERIFY(await(prefs->setBool("isDarkMode", stored.toBool())));
    else
      QVERIFY(await(prefs->setString("isDarkMode", stored.toString())));
  }
  TestEngine host(dir.path());
  AppHost app(host.engine());
  await(initializeApp(app));
  QCOMPARE(app.registry().find<ThemeController>()->isDark(), dark);
}

void TestStartup::failedStartShowsTheMessageThenExits() {
  // The documents folder is a plain file, so the box store cannot be made there.
  TestEngine host;
  QFile blocker(host.documentsFolder());
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  AppHost app(host.engine());
  QList<int> exits;
  // Recording the status keeps the test process alive and lets the test tell "not yet ended" from
  // "ended with 1".
  app.exitProcess = [&exits](int status) { exits << status; };
  startApp(app);
  QMessageBox* box = nullptr;
  // startApp is not awaited, so the dialog is polled for while qWaitFor runs the event loop.
  QVERIFY(QTest::qWaitFor([&box] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "startupFailureDialog" && widget->isVisible())
        box = qobject_cast<QMessageBox*>(widget);
    return box != nullptr;
  }));
  QVERIFY(box->text().startsWith("Velmora could not start: "));
  QVERIFY(box->text().contains(host.documentsFolder()));
  QCOMPARE(box->textFormat(), Qt::PlainText);
  // The process waits for the user; closing the dialog ends it with status 1.
  QVERIFY(runPosted());
  QVERIFY(exits.isEmpty());
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  QTRY_COMPARE(exits, QList<int>{1});
}

void TestStartup::failedStartPrintsOneMessage() {
  // The program itself, with a data folder that is a plain file: one line on the console, and the
  // same message in a dialog that keeps the process until it is closed.
  QTemporaryDir dir;
  QFile blocker(dir.filePath("data"));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QProcess velmora;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", dir.filePath("data"));
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  // The offscreen platform lets the dialog open without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  velmora.setProcessEnvironment(env);
  velmora.start(testing_support::programPath(QStringLiteral("Velmora")), {});
  QString errors;
  QVERIFY(QTest::qWaitFor(
      [&] {
        // Reading drains the pipe and the message may arrive in pieces, so the text is collected
        // over rounds of at most 100 ms.
        velmora.waitForReadyRead(100);
        errors += QString::fromUtf8(velmora.readAllStandardError());
        // An early end of the program also stops the wait, so a crash is reported without using up
        // the 30 seconds.
        return errors.contains("Velmora could not start:") || velmora.state() == QProcess::NotRunning;
      },
      30000));
  QCOMPARE(errors.count("Velmora could not start:"), 1);
  // The message names the folder and what stands in its way, not the call that asked for it.
  QVERIFY2(errors.contains(QDir::toNativeSeparators(dir.filePath("data")) + " is a file"),
           qPrintable(errors));
  QVERIFY2(!errors.contains("getApplicationDocumentsDirectory"), qPrintable(errors));
  QCOMPARE(velmora.state(), QProcess::Running);
  // Nobody closes the dialog here, so the process has to be killed.
  velmora.kill();
  velmora.waitForFinished(5000);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
