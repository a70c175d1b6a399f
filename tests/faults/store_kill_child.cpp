// Prepares a store, or runs one write on it, for the kill tests:
//   store_kill_child prepare <write> <folder>
//   store_kill_child run <write> <folder> <kill at> <torn bytes>
// "run" with a kill point of 0 only counts the file operations of the write and prints "ops <n>";
// otherwise the process dies at that operation, or prints "ops <n>" when the write had fewer.
#include "kill_switch.h"
#include "store_states.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  const QString& phase = args[1];
  if (phase == QLatin1String("prepare")) {
    store_states::prepare(args[2], args[3]);
    return 0;
  }
  if (phase != QLatin1String("run") || args.size() < 6) return 2;
  kill_switch::arm(args[4].toLong(), args[5].toLong());
  store_states::run(args[2], args[3]);
  std::printf("ops %ld\n", kill_switch::counted());
  return 0;
}
