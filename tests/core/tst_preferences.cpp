/*
 * Runs the preferences store against a real folder and checks both what its getters answer and
 * what its file holds. A restart is played by letting one TestEngine and its store go out of
 * scope, then opening a second pair on the same folder, so a value read there must have come
 * through the file. Writes show in the getters at once; awaiting one tells whether it was saved.
 * Tests that need a prepared file write it before Preferences::open, because opening is what reads
 * it, tightens its mode or moves it aside.
 */
#include "test_await.h"
#include "test_engine.h"

#include "platform/preferences/preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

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
  void foldersOwnerOnlyUnderAnyUmask();
  void outOfRangeNumbersAreDropped();
  void integersKeptExactlyOrRefused_data();
  void integersKeptExactlyOrRefused();
  void failedSaveIsUndone();
  void openFailsWithoutPlugin();
};

void TestPreferences::typesSurviveRestart() {
  QTemporaryDir dir;
  {
    TestEngine host(dir.path());
    Preferences* prefs = await(Preferences::open(host.channels()));
    QVERIFY(await(prefs->setString("company", QString::fromUtf8("zorv أ+&="))));
    QVERIFY(await(prefs->setBool("logedIn", true)));
    // This is 4294447360, above the largest signed 32-bit value, so a store that narrowed it to 32
    // bits would hand back -519936.
    QVERIFY(await(prefs->setInt("color", 0xFFF81100)));
    QVERIFY(await(prefs->setStringList("topicList", {"zorv", "user12"})));
    // An empty list must come back as a list without entries, which differs from the empty
    // optional that an absent key gives.
    QVERIFY(await(prefs->setStringList("empty", {})));
    // The raw pointer is owned here and deleted while the engine it was opened on still lives;
    // elsewhere a unique_ptr declared after the engine gives the same order.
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
  // A stored 2 must not be read as true, just as it is not turned into text above.
  QVERIFY(!prefs->getBool("day"));
}

void TestPreferences::writesAreVisibleAtOnce() {
  TestEngine host;
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  prefs->setString("zone", "Giza");  // not awaited
  QCOMPARE(prefs->getString("zone"), std::optional<QString>("Giza"));
  // Not awaited either: a removal, like a write, shows before it is confirmed.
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
    // Two of the three writes above were never awaited, and their keys have to go as well.
    QVERIFY(await(prefs->clear()));
    QVERIFY(prefs->keys().isEmpty());
  }
  // A second engine on the same folder shows that the file was cleared too, not just the values in
  // memory.
  TestEngine host(dir.path());
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(prefs->keys().isEmpty());
}

void TestPreferences::corruptFileMovedAside_data() {
  QTest::addColumn<QByteArray>("content");
  // Both the text and the object are left open, as when a write stops halfway.
  QTest::newRow("truncated") << QByteArray(R"({"logedIn":true,"id":"1)");
  // This parses as JSON, but its root is an array and so holds no keys.
  QTest::newRow("not an object") << QByteArray(R"(["logedIn"])");
  // The length is passed because the first byte is NUL; read as a C string, the literal would give
  // an empty row.
  QTest::newRow("binary") << QByteArray("\x00\xff\x13", 3);
}

void TestPreferences::corruptFileMovedAside() {
  QFETCH(QByteArray, content);
  TestEngine host;
  // QFile::open does not create missing folders, so the parent has to be made first.
  QDir().mkpath(QFileInfo(host.preferencesFile()).absolutePath());
  {
    // The inner scope closes the file, which flushes the content before the store opens it.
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
  // A missing key would give an undefined value, which is not equal to false, so this also proves
  // that the key was written.
  QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("logedIn"), QJsonValue(false));
}

namespace {
// Returns only the permission bits, without file type or sticky bit. A path that cannot be read
// gives 0, which matches neither 0600 nor 0700, so a missing file fails the comparison.
mode_t modeOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}
}  // namespace

void TestPreferences::fileIsOwnerOnly() {
  QTemporaryDir dir;
  {
    TestEngine host(dir.path());
    std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
    QVERIFY(await(prefs->setString("email", "a@b.c")));
    QCOMPARE(modeOf(host.preferencesFile()), 0600u);
    // A file that an older build or a copy left readable by others...
    QCOMPARE(::chmod(QFile::encodeName(host.preferencesFile()).constData(), 0644), 0);
  }
  // ...is made owner-only when it is opened, before anything is written.
  TestEngine host(dir.path());
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QCOMPARE(prefs->getString("email"), std::optional<QString>("a@b.c"));
  QCOMPARE(modeOf(host.preferencesFile()), 0600u);
}

void TestPreferences::foldersOwnerOnlyUnderAnyUmask() {
  // Under umask 000 the folders would be world-writable, and another user could plant a session.
  QTemporaryDir dir;
  // Uses a subfolder because QTemporaryDir already makes its own folder owner-only, whatever the
  // umask, and would prove nothing.
  TestEngine host(dir.filePath("home"));
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  const mode_t previous = ::umask(0);
  // The umask belongs to the whole process. The result is kept and checked only after the mask is
  // restored, since a failing QVERIFY returns at once and would leave mask 0 to the tests that
  // follow.
  const bool saved = await(prefs->setBool("logedIn", true));
  ::umask(previous);
  QVERIFY(saved);
  QCOMPARE(modeOf(dir.filePath("home")), 0700u);
  QCOMPARE(modeOf(QFileInfo(host.preferencesFile()).absolutePath()), 0700u);
  QCOMPARE(modeOf(host.preferencesFile()), 0600u);
}

void TestPreferences::outOfRangeNumbersAreDropped() {
  // Only integers are stored as numbers; one that no 64-bit integer holds is not read as one.
  TestEngine host;
  // "day" is exactly -2^63, the smallest qint64, and must survive. "past" is 2^63, one above the
  // largest; "below" lies under -2^63, about -9.22e18; "half" is in range but has a fraction.
  writeFile(host.preferencesFile(), R"({"color":4294967295,"day":-9223372036854775808,"huge":1e300,)"
                                    R"("past":9223372036854775808,"below":-9.3e18,"half":1.5})");
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QCOMPARE(prefs->getInt("color"), std::optional<qint64>(4294967295));
  QCOMPARE(prefs->getInt("day"), std::optional<qint64>(std::numeric_limits<qint64>::min()));
  for (const char* key : {"huge", "past", "below", "half"}) QVERIFY2(!prefs->containsKey(key), key);
}

void TestPreferences::integersKeptExactlyOrRefused_data() {
  QTest::addColumn<qint64>("value");
  QTest::addColumn<bool>("kept");
  constexpr qint64 k2to53 = qint64(1) << 53;
  QTest::newRow("2^53") << k2to53 << true;
  // Above 2^53 doubles are 2 apart, so 9007199254740993 would be saved as 9007199254740992.
  QTest::newRow("2^53 + 1, between two doubles") << k2to53 + 1 << false;
  QTest::newRow("-(2^53 + 1)") << -(k2to53 + 1) << false;
  QTest::newRow("2^62, a double") << (qint64(1) << 62) << true;
  // The rounded value no longer fits a qint64, so a check that simply casts the double back would
  // overflow; the range has to be tested first.
  QTest::newRow("the largest, which rounds up to 2^63") << std::numeric_limits<qint64>::max() << false;
  QTest::newRow("the smallest, -2^63") << std::numeric_limits<qint64>::min() << true;
}

void TestPreferences::integersKeptExactlyOrRefused() {
  // The file holds numbers as doubles: a confirmed write must read back as written after a restart.
  QFETCH(qint64, value);
  QFETCH(bool, kept);
  QTemporaryDir dir;
  {
    TestEngine host(dir.path());
    std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
    // A neighbour saved beforehand shows at the end that a refused write leaves the other keys
    // alone.
    QVERIFY(await(prefs->setInt("hours", 9)));
    QCOMPARE(await(prefs->setInt("color", value)), kept);
    // A refused value must not linger in memory either: the key stays absent, as it was before the
    // call.
    QCOMPARE(prefs->getInt("color"), kept ? std::optional<qint64>(value) : std::nullopt);
  }
  TestEngine host(dir.path());
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QCOMPARE(prefs->getInt("color"), kept ? std::optional<qint64>(value) : std::nullopt);
  QCOMPARE(prefs->getInt("hours"), std::optional<qint64>(9));
}

void TestPreferences::failedSaveIsUndone() {
  TestEngine host;
  std::unique_ptr<Preferences> prefs(await(Preferences::open(host.channels())));
  QVERIFY(await(prefs->setString("id", "7")));
  QVERIFY(await(prefs->setBool("logedIn", true)));
  // A path that cannot become a file, which holds even for root (a read-only folder does not).
  const QString path = host.preferencesFile();
  QVERIFY(QFile::remove(path));
  // With a folder standing at the file's path, each later save fails until the folder is removed.
  QVERIFY(QDir().mkpath(path + "/kept"));
  QStringList changed;
  QObject::connect(prefs.get(), &Preferences::changed, prefs.get(),
                   [&](const QString& key) { changed << key; });
  QVERIFY(!await(prefs->clear()));
  // The store reads back what its file holds, and says which keys came back.
  QCOMPARE(prefs->getString("id"), std::optional<QString>("7"));
  QCOMPARE(prefs->getBool("logedIn"), std::optional<bool>(true));
  // Compared as sets, so neither the order of the signals nor a key reported twice matters.
  QCOMPARE(QSet<QString>(changed.begin(), changed.end()), (QSet<QString>{"id", "logedIn"}));
  // This write is not awaited, so its failure goes unseen here, yet it must be undone together
  // with the failed change of "id" from 7 to 8.
  prefs->setString("zone", "Basra");
  QVERIFY(!await(prefs->setString("id", "8")));
  QCOMPARE(prefs->getString("id"), std::optional<QString>("7"));
  QVERIFY(!prefs->containsKey("zone"));
  // Once the file can be written again, a change the caller was told had failed does not come back.
  QVERIFY(QDir(path).removeRecursively());
  QVERIFY(await(prefs->setBool("isDarkMode", true)));
  TestEngine again(host.folder());
  std::unique_ptr<Preferences> reopened(await(Preferences::open(again.channels())));
  const QStringList keys = reopened->keys();
  // The exact set matters: "zone" must be missing, while "id" and "logedIn" are back on disk
  // although only "isDarkMode" was written since, so a save covers the whole store.
  QCOMPARE(QSet<QString>(keys.begin(), keys.end()), (QSet<QString>{"id", "logedIn", "isDarkMode"}));
  QCOMPARE(reopened->getString("id"), std::optional<QString>("7"));
}

void TestPreferences::openFailsWithoutPlugin() {
  // A plain engine, unlike TestEngine, has nothing to answer the store's calls, and open must
  // report that by throwing.
  engine::Engine bare;
  QVERIFY_THROWS_EXCEPTION(platform::PreferencesError, await(Preferences::open(bare.channels())));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
