// Every native plugin as the program registers it, answering the calls the application makes.
// Nothing opens: the desktop's opener is a recording one.
#include "session_access.h"
#include "test_await.h"

#include "main_window.h"
#include "plugins/connectivity/connectivity_plugin.h"
#include "plugins/file_picker/file_picker_plugin.h"
#include "push/push_client.h"

#include "app_host.h"
#include "control/myservice/my_service.h"
#include "control/notification/notification_service.h"
#include "control/notification/push_messaging.h"

#include "engine/engine.h"
#include "engine/plugin_channels.h"
#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <optional>

using engine::ChannelResult;
using testing_support::await;
namespace channel = engine::plugin_channels;

// Drives the plugins through the engine's channels of a real main window and checks the answers,
// the error codes and what reached the desktop's opener. Before each test function or data row,
// init builds a push client, a window and a folder for files; cleanup takes the window and the
// client down again. Most tests send one method by channel name and wait for its answer, while the
// file picker tests start a call, work the dialog by hand and only then look at the answer. The
// last two tests put an AppHost on the same engine, so that the application's own services are
// seen to use those plugins. The opener's record and its chosen reply are shared members that init
// resets, and the XDG folders stay the same for the whole run.
class TestPlugins : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void unknownMethodsReachNoPlugin();
  void connectivityKinds_data();
  void connectivityKinds();
  void connectivityAnswers();
  void deviceInformation();
  void pickingFiles_data();
  void pickingFiles();
  void pickingIsCancelled();
  void oneDialogAtATime();
  void pickingRefusesBadArguments_data();
  void pickingRefusesBadArguments();
  void pushCoreMakesTheDefaultApp();
  void openingAFile_data();
  void openingAFile();
  void packageInformation();
  void applicationFolders();
  void animationRuntime();
  void databasesFolder();
  void launchingAddresses_data();
  void launchingAddresses();
  void sharingGoesToTheMailComposer();
  void startUpThroughThePlugins();
  void remindersAndTopicsThroughThePlugins();

 private:
  // Sends one call and waits for its answer, so it suits only methods that answer without the user
  // doing anything.
  ChannelResult call(const QString& name, const QString& method, const QVariant& arguments = {});
  QFileDialog* openDialog();
  QString makeFile(const QString& name, const QByteArray& bytes);

  // Lives as long as the test object, as the XDG variables point into it. What one test stores
  // there is still on disk for the next.
  QTemporaryDir m_home;
  // Replaced by init for every row, which deletes the previous folder and its files.
  std::unique_ptr<QTemporaryDir> m_files;
  std::unique_ptr<PushClient> m_push;
  // Declared after the push client it was given by reference, so that it would also be destroyed
  // first if cleanup did not run.
  std::unique_ptr<MainWindow> m_window;
  // Every address handed to the opener, in order, including those it turned down.
  QList<QUrl> m_opened;
  // What the opener replies: false stands for a desktop with no application for the address.
  bool m_openerTakes = true;
};

// Runs once, ahead of the first init, so the folders are redirected before any window or plugin
// asks for them. Without this the tests would read and write the data of the user who runs them.
void TestPlugins::initTestCase() {
  QVERIFY(m_home.isValid());
  qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
  qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
  qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toUtf8());
}

void TestPlugins::init() {
  m_files = std::make_unique<QTemporaryDir>();
  m_opened.clear();
  m_openerTakes = true;
  m_push = std::make_unique<PushClient>();
  m_window = std::make_unique<MainWindow>(QRect(20, 20, 900, 700));
  // Stands in for the desktop: it notes the address first and then replies, so a refused address
  // is recorded too. The reply is read at each call, which lets a test change it halfway.
  m_window->awakeFromNib(*m_push, [this](const QUrl& url) {
    m_opened << url;
    return m_openerTakes;
  });
  m_window->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first because it was handed a reference to the push client.
void TestPlugins::cleanup() {
  m_window.reset();
  m_push.reset();
}

// Makes an asynchronous call look synchronous. The answer may come inside invoke or later from the
// event loop, which qWaitFor keeps running for up to five seconds. A call that stays unanswered
// becomes a failure with the code "timeout", so a test stops at its own check and does not hang.
ChannelResult TestPlugins::call(const QString& name, const QString& method, const QVariant& arguments) {
  std::optional<ChannelResult> result;
  m_window->engine()->channels().invoke(name, method, arguments,
                                        [&result](ChannelResult answer) { result = std::move(answer); });
  if (!QTest::qWaitFor([&result] { return result.has_value(); }, 5000))
    return ChannelResult::failure("timeout", "no answer");
  return *result;
}

// Looks the dialog up afresh at each poll, since it may be created only after the call has
// returned. It must be visible too: one that was just closed may still be a child of the window,
// and it would take no input. Gives null when none shows in time, so callers check before use.
QFileDialog* TestPlugins::openDialog() {
  QFileDialog* dialog = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    dialog = m_window->findChild<QFileDialog*>("filePickerDialog");
    return dialog && dialog->isVisible();
  });
  return shown ? dialog : nullptr;
}

// The bytes are sure to be on disk only when the file closes, which happens as the function
// returns; a caller sees the whole file.
QString TestPlugins::makeFile(const QString& name, const QByteArray& bytes) {
  QFile file(m_files->filePath(name));
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return QFileInfo(file).absoluteFilePath();
}

void TestPlugins::unknownMethodsReachNoPlugin() {
  for (const QString& name :
       {channel::kConnectivity, channel::kDeviceInfo, channel::kFilePicker, channel::kPushCore,
        channel::kPushMessaging, channel::kLocalNotifications, channel::kTimezone, channel::kOpenFile,
        channel::kPackageInfo, channel::kPathProvider, channel::kAnimation, channel::kShare,
        channel::kPreferences, channel::kSqlite, channel::kUrlLauncher})
    QVERIFY2(call(name, "noSuchMethod").isNoHandler(), qPrintable(name));
  // This method name is not a made-up one like those above, yet the expected answer is still that
  // nobody handles it.
  QVERIFY(call(channel::kRestart, "restartApp").isNoHandler());
}

// Being disconnected outweighs the medium, so Disconnected with WiFi gives "none". Site and Local
// reachability count as connected and the medium decides. An unknown reachability is not taken for
// a lost network: it gives "other".
void TestPlugins::connectivityKinds_data() {
  using R = QNetworkInformation::Reachability;
  using M = QNetworkInformation::TransportMedium;
  QTest::addColumn<R>("reachability");
  QTest::addColumn<M>("medium");
  QTest::addColumn<QString>("kind");
  QTest::newRow("no network") << R::Disconnected << M::WiFi << "none";
  QTest::newRow("wireless") << R::Online << M::WiFi << "wifi";
  QTest::newRow("cable") << R::Site << M::Ethernet << "ethernet";
  QTest::newRow("phone network") << R::Online << M::Cellular << "mobile";
  QTest::newRow("bluetooth") << R::Local << M::Bluetooth << "bluetooth";
  QTest::newRow("medium unknown") << R::Online << M::Unknown << "other";
  QTest::newRow("nothing known") << R::Unknown << M::Unknown << "other";
}

void TestPlugins::connectivityKinds() {
  QFETCH(QNetworkInformation::Reachability, reachability);
  QFETCH(QNetworkInformation::TransportMedium, medium);
  QFETCH(QString, kind);
  // The mapping is called directly, without the channel, so each pair can be tried whatever
  // network the machine has.
  QCOMPARE(connectivity_plugin::kinds(reachability, medium), QStringList{kind});
}

// The answer depends on the machine that runs the test, so only its form is checked: exactly one
// kind, out of the six that the mapping test expects.
void TestPlugins::connectivityAnswers() {
  const ChannelResult answer = call(channel::kConnectivity, "check");
  QVERIFY(answer.ok);
  const QStringList kinds = answer.value.toStringList();
  QCOMPARE(kinds.size(), 1);
  QVERIFY(QStringList({"wifi", "ethernet", "mobile", "bluetooth", "other", "none"}).contains(kinds.first()));
}

void TestPlugins::deviceInformation() {
  const ChannelResult answer = call(channel::kDeviceInfo, "getDeviceInfo");
  QVERIFY(answer.ok);
  const QVariantMap info = answer.value.toMap();
  // A QVariantMap gives its keys in sorted order, so the expected list must be alphabetical. A key
  // added to the answer fails here as well as one that is gone.
  QCOMPARE(info.keys(), QStringList({"computerName", "cpuArchitecture", "kernelType", "kernelVersion",
                                     "prettyName", "productType", "productVersion"}));
  QCOMPARE(info["kernelType"].toString(), QSysInfo::kernelType());
  QCOMPARE(info["cpuArchitecture"].toString(), QSysInfo::currentCpuArchitecture());
}

// An empty filters column means that the row does not check the filters. The expected filters list
// each extension in lower and upper case, so that SCAN.PNG is offered like scan.png where names
// are matched by case.
void TestPlugins::pickingFiles_data() {
  QTest::addColumn<QVariantMap>("arguments");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("filters");
  QTest::addColumn<QStringList>("picked");
  QTest::newRow("one invoice picture") << QVariantMap{{"type", "image"}} << "scan.png"
                                       << QStringList{"Images (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.gif *.GIF *.bmp "
                                                      "*.BMP *.webp *.WEBP)"}
                                       << QStringList{"scan.png"};
  QTest::newRow("a gallery file") << QVariantMap{{"type", "custom"},
                                                 {"allowedExtensions", QStringList{"pdf", "pptx"}}}
                                  << "deck.pdf" << QStringList{"Files (*.pdf *.PDF *.pptx *.PPTX)"}
                                  << QStringList{"deck.pdf"};
  // Several names are typed in quotes with a space between them, the form the dialog's name field
  // takes. The space inside "page 2.jpg" shows that the quotes, not the spaces, separate the
  // names.
  QTest::newRow("several pictures") << QVariantMap{{"type", "image"},
                                                   {"allowMultiple", true},
                                                   {"dialogTitle", "Invoice pictures"}}
                                    << "\"scan.png\" \"page 2.jpg\"" << QStringList{}
                                    << QStringList{"scan.png", "page 2.jpg"};
  QTest::newRow("any file") << QVariantMap{} << "notes.txt" << QStringList{} << QStringList{"notes.txt"};
}

void TestPlugins::pickingFiles() {
  QFETCH(QVariantMap, arguments);
  QFETCH(QString, typed);
  QFETCH(QStringList, filters);
  QFETCH(QStringList, picked);
  const QMap<QString, QByteArray> files{
      {"scan.png", "png!"}, {"page 2.jpg", "jpeg bytes"}, {"deck.pdf", "%PDF-1.4"}, {"notes.txt", "n"}};
  // All four files are there in each row, so the answer has to follow the typed name and not
  // merely what the folder holds.
  for (auto it = files.cbegin(); it != files.cend(); ++it) makeFile(it.key(), it.value());

  std::optional<ChannelResult> answer;
  // Not sent through call(), which would wait for an answer that cannot come before the dialog is
  // closed.
  m_window->engine()->channels().invoke(channel::kFilePicker, "pickFiles", arguments,
                                        [&answer](ChannelResult result) { answer = std::move(result); });
  QFileDialog* dialog = openDialog();
  QVERIFY(dialog);
  // The application runs on while the user chooses: the dialog is over its window, not in a loop.
  QVERIFY(!answer);
  QCOMPARE(dialog->parentWidget(), m_window.get());
  QCOMPARE(dialog->windowModality(), Qt::WindowModal);
  // The title is held to dialogTitle only where the row gives one; otherwise both sides are the
  // dialog's own title.
  QCOMPARE(dialog->windowTitle(), arguments.value("dialogTitle", "").toString().isEmpty()
                                      ? dialog->windowTitle()
                                      : arguments.value("dialogTitle").toString());
  if (!filters.isEmpty()) QCOMPARE(dialog->nameFilters(), filters);
  QCOMPARE(dialog->fileMode(), arguments.value("allowMultiple").toBool() ? QFileDialog::ExistingFiles
                                                                         : QFileDialog::ExistingFile);

  // The folder is set before the names are typed, since they are relative and are looked up in the
  // dialog's current folder.
  dialog->setDirectory(m_files->path());
  // "fileNameEdit" and "buttonBox" are the object names inside Qt's own dialog. The test therefore
  // needs that dialog and not the platform's native one, which has no such children.
  dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
  dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
  QTRY_VERIFY(answer.has_value());
  QVERIFY(answer->ok);
  // The order of the picked files counts, as whole lists are compared. The size is that of the
  // bytes written above: "page 2.jpg" holds "jpeg bytes", so its entry must say 10.
  QVariantList expected;
  for (const QString& name : picked)
    expected.append(QVariantMap{{"path", QDir(m_files->path()).absoluteFilePath(name)},
                                {"name", name},
                                {"size", qint64(files.value(name).size())}});
  QCOMPARE(answer->value.toList(), expected);
  // The dialog has to be gone and not just hidden, as findChild would still find a hidden one. Its
  // deletion may wait for the event loop, hence the retries.
  QTRY_VERIFY(!m_window->findChild<QFileDialog*>("filePickerDialog"));
}

// Cancelling is an answer and not an error: the call succeeds with a null value, which the caller
// can tell from a list of files.
void TestPlugins::pickingIsCancelled() {
  std::optional<ChannelResult> answer;
  m_window->engine()->channels().invoke(channel::kFilePicker, "pickFiles", QVariantMap{{"type", "image"}},
                                        [&answer](ChannelResult result) { answer = std::move(result); });
  QFileDialog* dialog = openDialog();
  QVERIFY(dialog);
  QTest::keyClick(dialog, Qt::Key_Escape);
  QTRY_VERIFY(answer.has_value());
  QVERIFY(answer->ok);
  QVERIFY(answer->value.isNull());
}

void TestPlugins::oneDialogAtATime() {
  std::optional<ChannelResult> first;
  m_window->engine()->channels().invoke(channel::kFilePicker, "pickFiles", {},
                                        [&first](ChannelResult result) { first = std::move(result); });
  QFileDialog* dialog = openDialog();
  QVERIFY(dialog);
  // call() can be used here although a dialog is open, because the refusal comes without waiting
  // for the user.
  const ChannelResult second = call(channel::kFilePicker, "pickFiles");
  QVERIFY(!second.ok);
  QCOMPARE(second.errorCode, QString("already_active"));
  // Searched by type and not by name, so a second dialog under another name would be counted too.
  QCOMPARE(m_window->findChildren<QFileDialog*>().size(), 1);
  // Closing the dialog must still answer the first call; the refused second one has not taken its
  // place.
  dialog->reject();
  QTRY_VERIFY(first.has_value());
  // Once it is closed, the next call opens a dialog again.
  m_window->engine()->channels().invoke(channel::kFilePicker, "pickFiles", {}, [](ChannelResult) {});
  // The dialog rejected above is hidden, so a visible one must be new. It is left open and goes
  // with its window in cleanup; its call was given a callback that captures nothing, so a late
  // answer touches no local of this test.
  QVERIFY(openDialog());
}

void TestPlugins::pickingRefusesBadArguments_data() {
  QTest::addColumn<QVariantMap>("arguments");
  QTest::newRow("unknown type") << QVariantMap{{"type", "video"}};
  QTest::newRow("type not a text") << QVariantMap{{"type", 2}};
  QTest::newRow("custom without extensions") << QVariantMap{{"type", "custom"}};
  QTest::newRow("custom with an empty list")
      << QVariantMap{{"type", "custom"}, {"allowedExtensions", QStringList{}}};
  // An extension goes into a name filter such as "*.pdf", where a star would act as a wildcard and
  // let other files through.
  QTest::newRow("a pattern for an extension")
      << QVariantMap{{"type", "custom"}, {"allowedExtensions", QStringList{"p*f"}}};
  // Put into a filter text such as "Files (*.pdf)", this value would close the bracket after pdf
  // and begin a second filter, "All (*", that shows every file.
  QTest::newRow("a filter's syntax in an extension")
      << QVariantMap{{"type", "custom"}, {"allowedExtensions", QStringList{"pdf);;All (*"}}};
  // QVariant would turn the text "yes" into true and the 5 below into "5", so these two rows pass
  // only if the plugin looks at the type and does not just convert.
  QTest::newRow("multiple not a boolean") << QVariantMap{{"allowMultiple", "yes"}};
  QTest::newRow("title not a text") << QVariantMap{{"dialogTitle", 5}};
}

void TestPlugins::pickingRefusesBadArguments() {
  QFETCH(QVariantMap, arguments);
  const ChannelResult answer = call(channel::kFilePicker, "pickFiles", arguments);
  QVERIFY(!answer.ok);
  QCOMPARE(answer.errorCode, QString("invalid-arguments"));
  // A refused call must leave no dialog behind, not even a hidden one.
  QVERIFY(!m_window->findChild<QFileDialog*>());
}

void TestPlugins::pushCoreMakesTheDefaultApp() {
  // init has just made the client, so it is the call below that configures it.
  QVERIFY(!m_push->isConfigured());
  const ChannelResult answer = call(channel::kPushCore, "initializeApp");
  QVERIFY(answer.ok);
  QCOMPARE(answer.value.toMap(), (QVariantMap{{"name", "[DEFAULT]"}}));
  QVERIFY(m_push->isConfigured());
}

// The type column is the outcome inside the answer, and handedOn says whether the opener is asked
// at all. With no application for the file the opener is asked and declines, so that row expects
// "noAppToOpen" and a recorded address.
void TestPlugins::openingAFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("openerTakes");
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("handedOn");
  QTest::newRow("a downloaded invoice") << "file" << true << "done" << true;
  QTest::newRow("no application for it") << "file" << false << "noAppToOpen" << true;
  QTest::newRow("a file that is not there") << "missing" << true << "fileNotFound" << false;
  QTest::newRow("a folder") << "folder" << true << "fileNotFound" << false;
  QTest::newRow("a relative path") << "relative" << true << "error" << false;
  QTest::newRow("not a text") << "number" << true << "error" << false;
}

void TestPlugins::openingAFile() {
  QFETCH(QString, kind);
  QFETCH(bool, openerTakes);
  QFETCH(QString, type);
  QFETCH(bool, handedOn);
  // Made in every row, so the relative path is refused for being relative and not because no file
  // of that name was made.
  const QString file = makeFile("Invoices.xlsx", "PK");
  QVariant path;
  if (kind == "file") path = file;
  if (kind == "missing") path = m_files->filePath("gone.pdf");
  if (kind == "folder") path = m_files->path();
  if (kind == "relative") path = "Invoices.xlsx";
  if (kind == "number") path = 7;
  m_openerTakes = openerTakes;
  const ChannelResult answer = call(channel::kOpenFile, "open", QVariantMap{{"path", path}});
  // A file that cannot be opened still gives a successful call; the trouble is told by type and by
  // a message that is never empty.
  QVERIFY(answer.ok);
  QCOMPARE(answer.value.toMap().value("type").toString(), type);
  QVERIFY(!answer.value.toMap().value("message").toString().isEmpty());
  // Comparing the whole list also shows that the file was handed on once and not twice.
  QCOMPARE(m_opened, handedOn ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
}

void TestPlugins::packageInformation() {
  const ChannelResult answer = call(channel::kPackageInfo, "getAll");
  QVERIFY(answer.ok);
  // The whole map is compared, so a new version number has to be changed here too, and buildNumber
  // must be present though it is empty.
  QCOMPARE(
      answer.value.toMap(),
      (QVariantMap{
          {"appName", "Velmora"}, {"packageName", "velmora"}, {"version", "1.3.6"}, {"buildNumber", ""}}));
}

void TestPlugins::applicationFolders() {
  for (const char* method : {"getApplicationDocumentsDirectory", "getApplicationSupportDirectory",
                             "getTemporaryDirectory", "getDownloadsDirectory"}) {
    const ChannelResult answer = call(channel::kPathProvider, method);
    QVERIFY2(answer.ok, method);
    // A path alone is not enough: the folder must exist by the time the answer arrives.
    QVERIFY2(QFileInfo(answer.value.toString()).isDir(), method);
  }
  const QString documents = call(channel::kPathProvider, "getApplicationDocumentsDirectory").value.toString();
  // Holds because initTestCase moved the XDG folders under m_home.
  QVERIFY(documents.startsWith(m_home.path()));
  // The temporary folder is the application's own, not the one every local user shares.
  const QFileInfo temporary(call(channel::kPathProvider, "getTemporaryDirectory").value.toString());
  QVERIFY(temporary.absoluteFilePath().startsWith(m_home.filePath("cache")));
  // Keeps only the bits of group and others and expects none of them. A folder with mode 0700
  // passes; with 0755 the read and execute bits of both would remain and fail.
  QCOMPARE(temporary.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
           QFile::Permissions());
}

void TestPlugins::animationRuntime() {
  const ChannelResult answer = call(channel::kAnimation, "initialize");
  QVERIFY(answer.ok);
  QCOMPARE(answer.value, QVariant(true));
}

void TestPlugins::databasesFolder() {
  const ChannelResult answer = call(channel::kSqlite, "getDatabasesPath");
  QVERIFY(answer.ok);
  const QFileInfo folder(answer.value.toString());
  // The expected path is worked out from the same standard location, which initTestCase has
  // redirected, so it holds on any machine.
  QCOMPARE(
      folder.absoluteFilePath(),
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("databases"));
  QVERIFY(folder.isDir());
  // Only the owner may have rights to the databases, by the same mask as for the temporary folder.
  QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                   QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
           QFile::Permissions());
}

// Only http, https and mailto rows are launchable, and a web address needs a host as well. The
// number 42 checks that a value which is no text is refused like a bad address.
void TestPlugins::launchingAddresses_data() {
  QTest::addColumn<QVariant>("url");
  QTest::addColumn<bool>("launchable");
  QTest::newRow("a gallery file") << QVariant("https://backend.example/API2/upload/gallery/deck%20one.pdf")
                                  << true;
  QTest::newRow("a file name with a space")
      << QVariant("https://backend.example/API2/upload/gallery/deck one.pdf") << true;
  QTest::newRow("plain http") << QVariant("http://backend.example/page") << true;
  QTest::newRow("mail") << QVariant("mailto:support@example.com") << true;
  QTest::newRow("a local file") << QVariant("file:///etc/passwd") << false;
  QTest::newRow("a script") << QVariant("javascript:alert(1)") << false;
  QTest::newRow("another program's scheme") << QVariant("x-terminal:run?cmd=rm") << false;
  QTest::newRow("https without a host") << QVariant("https:///path") << false;
  QTest::newRow("ftp") << QVariant("ftp://files.example/a") << false;
  QTest::newRow("no scheme") << QVariant("backend.example/a") << false;
  QTest::newRow("empty") << QVariant("") << false;
  QTest::newRow("not a text") << QVariant(42) << false;
}

void TestPlugins::launchingAddresses() {
  QFETCH(QVariant, url);
  QFETCH(bool, launchable);
  const QVariantMap arguments{{"url", url}};
  // canLaunch answers a bad address with a plain false, while launch below fails with an error
  // code for the same address.
  const ChannelResult can = call(channel::kUrlLauncher, "canLaunch", arguments);
  QVERIFY(can.ok);
  QCOMPARE(can.value, QVariant(launchable));
  const ChannelResult launched = call(channel::kUrlLauncher, "launch", arguments);
  if (launchable) {
    QVERIFY(launched.ok);
    QCOMPARE(launched.value, QVariant(true));
    // One entry, although two calls were made: canLaunch must not open anything. QUrl reads the
    // typed space in "deck one.pdf" as an encoded one, so that row compares equal as well.
    QCOMPARE(m_opened, QList<QUrl>{QUrl(url.toString())});
    // From here the opener declines. launch must pass that on as a successful answer holding
    // false, not as an error.
    m_openerTakes = false;
    QCOMPARE(call(channel::kUrlLauncher, "launch", arguments).value, QVariant(false));
  } else {
    QCOMPARE(launched.errorCode, QString("invalid-url"));
    QVERIFY(m_opened.isEmpty());
  }
}

void TestPlugins::sharingGoesToTheMailComposer() {
  const ChannelResult answer = call(channel::kShare, "share", QVariantMap{{"text", "Velmora & you"}});
  QVERIFY(answer.ok);
  QCOMPARE(answer.value, QVariant(true));
  // The ampersand and the spaces of the text have to be encoded. A bare "&" would end the body and
  // begin another mail field, so "Velmora & you" becomes "Velmora%20%26%20you", while the "&"
  // between subject and body stays as it is.
  QCOMPARE(m_opened, QList<QUrl>{QUrl::fromEncoded("mailto:?subject=Velmora&body=Velmora%20%26%20you")});
}

void TestPlugins::startUpThroughThePlugins() {
  // The application's start: its preferences and boxes come from the program's plugins.
  AppHost app(*m_window->engine());
  // The host works on the window's engine. As a local it is destroyed when the test returns,
  // before cleanup deletes the window.
  await(initializeApp(app));
  auto* service = app.registry().find<MyService>();
  platform::Preferences* preferences = testing_support::SessionAccess::preferences(app);
  QVERIFY(service && preferences);
  QVERIFY(await(preferences->setString("zone", "Basra")));
  const QString documents = call(channel::kPathProvider, "getApplicationDocumentsDirectory").value.toString();
  // The boxes must lie in the folder that the path plugin names, which ties the application's
  // store to the plugin's answer.
  QCOMPARE(service->boxStore()->directory(), documents);
  // The first pages' boxes open in the background: the file is there once that work has run.
  QTRY_VERIFY(QFile::exists(service->boxStore()->filePath("MyBox")));
  // Written through the application's preferences and read back through the channel, so both must
  // reach the same store.
  const ChannelResult stored = call(channel::kPreferences, "getAll");
  QCOMPARE(stored.value.toMap().value("zone"), QVariant("Basra"));
}

void TestPlugins::remindersAndTopicsThroughThePlugins() {
  AppHost app(*m_window->engine());
  PushMessaging::of(app).subscribeToTopic("zorvBasra");
  // The subscription is not awaited, so the list is asked for again until the topic is in it.
  QTRY_VERIFY(
      call(channel::kPushMessaging, "getSubscribedTopics").value.toStringList().contains("zorvBasra"));
  // The client was initialised through the push core before its first use.
  QVERIFY(m_push->isConfigured());

  // Far enough ahead that the reminder cannot come due while the test runs and so vanish from the
  // pending ones.
  const QDateTime inAnHour = QDateTime::currentDateTime().addSecs(3600);
  await(NotificationService::instance(app).showScheduledNotification(41, inAnHour, "Visit Dr. Sami"));
  const QList<PendingNotification> pending =
      await(NotificationService::instance(app).localNotifications.pendingNotificationRequests());
  QCOMPARE(pending.size(), 1);
  QCOMPARE(pending.first().id, 41);
  // The title is a fixed one and not the text passed in above.
  QCOMPARE(pending.first().title, QString("Task Reminder"));
  // Compared in whole seconds, so a time stored without its milliseconds still matches.
  QCOMPARE(pending.first().when.toSecsSinceEpoch(), inAnHour.toSecsSinceEpoch());
  await(NotificationService::instance(app).cancelNotification(41));
  QVERIFY(
      await(NotificationService::instance(app).localNotifications.pendingNotificationRequests()).isEmpty());
}

// Needs the application object that this macro makes, since the tests show real windows and
// dialogs.
QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
