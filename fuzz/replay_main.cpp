// Replays inputs through a fuzz target without libFuzzer: every file named on the command line, and
// every file in the folders named there, in name order. This is how the project's own compiler and the
// sanitizer build run each target's seed corpus and every input a fuzzing run found, as a test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    QStringList files;
    if (!QFileInfo::exists(path)) continue;  // a target that has had no finding yet
    if (QFileInfo(path).isDir()) {
      for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name))
        files << QDir(path).filePath(name);
    } else {
      files << path;
    }
    for (const QString& file : files) {
      QFile input(file);
      if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 2;
      }
      const QByteArray bytes = input.readAll();
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()));
      ++replayed;
    }
  }
  std::printf("%d inputs replayed, every check held\n", replayed);
  return replayed > 0 ? 0 : 1;
}
