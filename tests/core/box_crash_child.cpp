// Rewrites one box over and over, alternating two generations of 20,000 doctors, until killed.
// Prints "ready" once the first generation is committed, then "gen N" after each replacement.
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/box_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  platform::BoxStore store(QString::fromLocal8Bit(argv[1]));
  store.registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store.registerAdapter(std::make_unique<NotesModelAdapter>());
  store.registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  platform::Box* box = store.openBox(QStringLiteral("MyBox"));
  for (int generation = 0;; ++generation) {
    QList<QVariant> doctors;
    doctors.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
      DrnameForTest d;
      d.surveyId = QString::number(i);
      d.surveyName = QStringLiteral("generation %1").arg(generation % 2);
      d.surveyZone = QStringLiteral("zone");
      doctors.append(QVariant::fromValue(d));
    }
    box->replaceAll(doctors);
    std::printf(generation == 0 ? "ready\n" : "gen %d\n", generation);
    std::fflush(stdout);
  }
}
