#include "test_await.h"
#include "test_engine.h"

#include "platform/preferences/preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

using platform::Preferences;
using testing_support::await;
using testing_support::TestEngine;

class TestPreferences : public QObject {
  Q_OBJECT
 private slots:
  void typesSurviveRestart();
  void absentAndMistypedKeys();
  void writesAreVisibleAtOnce();
  void clearRemovesEverything();
  void corruptFileMovedAside_data();
  void corruptFileMovedAside();
  void fileIsOwnerOnly();
  void openFailsWithoutPlugin();
};

void TestPreferences::typesSurviveRestart() {
  QTemporaryDir dir;
  {
    TestEngine host(dir.path());
    Preferences* prefs = await(Preferences::open(host.channels()));
    QVERIFY(await(prefs->setString("company", QString::fromUtf8("zorv أ+&="))));
    QVERIFY(await(prefs->setBool("logedIn", true)));
    QVERIFY(await(prefs->setInt("color", 0xFFF81100)));
    QVERIFY(await(prefs->setStringList("topicList", {"zorv", "user12"})));
    QVERIFY(await(prefs->setStringList("empty", {})));
    delete prefs;
  }
  TestEngine host(dir.path());
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QCOMPARE(prefs->getString("company"), std::optional<QString>(QString::fromUtf8("zorv أ+&=")));
  QCOMPARE(prefs->getBool("logedIn"), std::optional<bool>(true));
  QCOMPARE(prefs->getInt("color"), std::optional<qint64>(0xFFF81100));
  QCOMPARE(prefs->getStringList("topicList"), std::optional<QStringList>(QStringList{"zorv", "user12"}));
  QCOMPARE(prefs->getStringList("empty"), std::optional<QStringList>(QStringList{}));
}

void TestPreferences::absentAndMistypedKeys() {
  TestEngine host;
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(!prefs->getString("id"));
  QVERIFY(!prefs->getBool("isDarkMode"));
  prefs->setString("isDarkMode", "true");
  QVERIFY(!prefs->getBool("isDarkMode"));  // a text is not a boolean
  prefs->setInt("day", 2);
  QVERIFY(!prefs->getString("day"));
  QVERIFY(!prefs->getBool("day"));
}

void TestPreferences::writesAreVisibleAtOnce() {
  TestEngine host;
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  prefs->setString("zone", "Giza");  // not awaited
  QCOMPARE(prefs->getString("zone"), std::optional<QString>("Giza"));
  prefs->remove("zone");
  QVERIFY(!prefs->containsKey("zone"));
}

void TestPreferences::clearRemovesEverything() {
  QTemporaryDir dir;
  {
    TestEngine host(dir.path());
    std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
    prefs->setString("id", "7");
    prefs->setBool("logedIn", true);
    QVERIFY(await(prefs->setInt("hours", 9)));
    QVERIFY(await(prefs->clear()));
    QVERIFY(prefs->keys().isEmpty());
  }
  TestEngine host(dir.path());
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(prefs->keys().isEmpty());
}

void TestPreferences::corruptFileMovedAside_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("truncated") << QByteArray(R"({"logedIn":true,"id":"1)");
  QTest::newRow("not an object") << QByteArray(R"(["logedIn"])");
  QTest::newRow("binary") << QByteArray("\x00\xff\x13", 3);
}

void TestPreferences::corruptFileMovedAside() {
  QFETCH(QByteArray, content);
  TestEngine host;
  QDir().mkpath(QFileInfo(host.preferencesFile()).absolutePath());
  {
    QFile file(host.preferencesFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(prefs->keys().isEmpty());
  const QStringList aside = QFileInfo(host.preferencesFile()).dir().entryList({"preferences.json.damaged-*"});
  QCOMPARE(aside.size(), 1);
  // Later writes make a sound file again.
  QVERIFY(await(prefs->setBool("logedIn", false)));
  QFile file(host.preferencesFile());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("logedIn"), QJsonValue(false));
}

void TestPreferences::fileIsOwnerOnly() {
  TestEngine host;
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(await(prefs->setString("email", "a@b.c")));
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(host.preferencesFile()).constData(), &info), 0);
  QCOMPARE(info.st_mode & 0777, 0600u);
}

void TestPreferences::openFailsWithoutPlugin() {
  engine::Engine bare;
  QVERIFY_THROWS_EXCEPTION(platform::PreferencesError, await(Preferences::open(bare.channels())));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
