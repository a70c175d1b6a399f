// The installer builds what it installs and nothing more: scripts/install.sh run against a stand-in
// cmake asks for the one target of the installed parts, and that target, in this build, holds
// neither a test program nor a benchmark.
#include "test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;

namespace {
// The folder this build was made in, and the sources it was made from (its cache says).
QString buildFolder() {
  return QFileInfo(programPath(QStringLiteral("tst_install"))).dir().absoluteFilePath("..");
}

QString sourceFolder() {
  QFile cache(QDir(buildFolder()).filePath(QStringLiteral("CMakeCache.txt")));
  if (!cache.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression entry(QStringLiteral("^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$"),
                                 QRegularExpression::MultilineOption);
  return entry.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed();
}

bool writeScript(const QString& path, const QByteArray& body) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("#!/usr/bin/env bash\n" + body);
  file.close();
  return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
}  // namespace

class TestInstall : public QObject {
  Q_OBJECT
 private slots:
  void buildsOnlyWhatItInstalls();
  void theInstalledTargetHoldsNoTests();
};

void TestInstall::buildsOnlyWhatItInstalls() {
  const QString sources = sourceFolder();
  QVERIFY2(QFileInfo::exists(sources + "/scripts/install.sh"), qPrintable(sources));
  QTemporaryDir root;
  QVERIFY(root.isValid());
  // A copy of the scripts over a configured build folder, with stand-ins for cmake and for the
  // package query (every package there), so that nothing is installed or built.
  QVERIFY(QDir(root.path()).mkpath("scripts"));
  QVERIFY(QDir(root.path()).mkpath("build"));
  QVERIFY(QDir(root.path()).mkpath("shims"));
  for (const char* script : {"install.sh", "build.sh", "install-deps.sh"})
    QVERIFY(
        QFile::copy(sources + "/scripts/" + script, root.filePath(QStringLiteral("scripts/%1").arg(script))));
  QFile ninja(root.filePath("build/build.ninja"));
  QVERIFY(ninja.open(QIODevice::WriteOnly));
  ninja.close();
  const QString log = root.filePath("cmake.log");
  QVERIFY(writeScript(root.filePath("shims/cmake"), "echo \"$*\" >> '" + log.toUtf8() + "'\n"));
  QVERIFY(writeScript(root.filePath("shims/dpkg-query"), "printf 'install ok installed'\n"));

  QProcess install;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", root.filePath("shims") + ":" + environment.value("PATH"));
  environment.insert("PREFIX", root.filePath("prefix"));
  environment.insert("CMAKE_BUILD_PARALLEL_LEVEL", "1");
  environment.remove("VELMORA_TARGETS");
  install.setProcessEnvironment(environment);
  install.start("bash", {root.filePath("scripts/install.sh")});
  QVERIFY(install.waitForFinished(60000));
  QCOMPARE(install.exitCode(), 0);

  QFile calls(log);
  QVERIFY(calls.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
  const QString build = root.filePath("build");
  QCOMPARE(lines, (QStringList{"--build " + build + " --parallel 1 --target velmora-installed",
                               "--install " + build + " --prefix " + root.filePath("prefix") + " --strip"}));
}

void TestInstall::theInstalledTargetHoldsNoTests() {
  QProcess ninja;
  ninja.start("ninja", {"-C", buildFolder(), "-t", "inputs", "velmora-installed"});
  QVERIFY(ninja.waitForFinished(60000));
  QCOMPARE(ninja.exitCode(), 0);
  const QStringList inputs = QString::fromUtf8(ninja.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // The program (its entry) and the libraries it loads are in it.
  for (const char* part : {"runner/main.cpp", "bin/libApp.so", "bin/libVelmoraPlatform.so"}) {
    QVERIFY2(!inputs.filter(QString::fromLatin1(part)).isEmpty(), part);
  }
  // No test program or benchmark, nor what only they are made of.
  const QRegularExpression foreign(
      QStringLiteral("(^|/)(tst_|bench_|fuzz_)|tests/(shell|core|runner|faults)/"));
  QCOMPARE(inputs.filter(foreign), QStringList());
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
