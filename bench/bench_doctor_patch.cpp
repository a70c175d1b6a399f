// The update form's patch of one doctor in a "MyBox" of 20,000 cached doctors: the record found in
// box order and written back in place under its key (one record written), against a replaceAll of
// the whole box with the same change.
#include "support/ratio_reporter.h"

#include "control/survey/doctor_cache_patch.h"
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/box_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {
constexpr int kDoctors = 20000;

std::unique_ptr<platform::BoxStore> makeStore(const QString& folder) {
  auto store = std::make_unique<platform::BoxStore>(folder);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  return store;
}

QList<QVariant> doctors() {
  QList<QVariant> list;
  list.reserve(kDoctors);
  for (int i = 0; i < kDoctors; ++i) {
    DrnameForTest d;
    d.surveyId = QString::number(100000 + i);
    d.surveyName = QStringLiteral("د. أحمد محمود %1").arg(i);
    d.surveyRegion = QStringLiteral("Region %1").arg(i % 40);
    d.surveyPharmacy = QStringLiteral("Pharmacy %1").arg(i % 300);
    d.surveyClass = QStringLiteral("A+");
    d.surveySpeciality = QStringLiteral("Internal medicine");
    d.surveyZone = QStringLiteral("البصرة");
    list.append(QVariant::fromValue(d));
  }
  return list;
}

// The doctor in the middle of the box, as the form sends it back.
const QString kId = QString::number(100000 + kDoctors / 2);

survey_requests::DoctorForm changed(int round) {
  survey_requests::DoctorForm doctor;
  doctor.drname = QStringLiteral("د. زينب كاظم %1").arg(round);
  doctor.clas = QStringLiteral("A+");
  doctor.speciality = QStringLiteral("Pediatrics");
  doctor.pharmacy = QStringLiteral("صيدلية الرازي");
  doctor.region = QStringLiteral("العشار");
  doctor.zone = QStringLiteral("البصرة");
  return doctor;
}

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<platform::BoxStore> store = makeStore(dir.path());
  platform::Box* box = nullptr;
  Fixture() {
    box = store->openBox("MyBox");
    box->replaceAll(doctors());
    box->valuesAs<DrnameForTest>();  // every record built once, as the report form's search leaves them
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}
}  // namespace

static void BM_PatchOneInPlace(benchmark::State& state) {
  Fixture& f = fixture();
  int round = 0;
  for (auto _ : state)
    if (!patchCachedDoctor(*f.box, kId, changed(++round))) state.SkipWithError("the doctor is not cached");
}
BENCHMARK(BM_PatchOneInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PatchByReplaceAll(benchmark::State& state) {
  Fixture& f = fixture();
  int round = 0;
  for (auto _ : state) {
    QList<QVariant> all = f.box->values();
    const survey_requests::DoctorForm doctor = changed(++round);
    for (QVariant& value : all) {
      DrnameForTest cached = value.value<DrnameForTest>();
      if (cached.surveyId != kId) continue;
      cached.surveyName = doctor.drname;
      value = QVariant::fromValue(cached);
      break;
    }
    f.box->replaceAll(all);
  }
}
BENCHMARK(BM_PatchByReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();

VELMORA_BENCHMARK_MAIN_WITH_RATIOS(std::pair<std::string, std::string>{"BM_PatchOneInPlace/real_time",
                                                                       "BM_PatchByReplaceAll/real_time"})
