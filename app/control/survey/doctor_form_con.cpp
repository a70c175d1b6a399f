/*
 * Holds the texts of a doctor form and loads the regions offered with it. A subclass starts
 * loadRegions, a static coroutine over a guarded pointer, which raises regionsLoading, awaits the
 * request and turns a thrown failure into an empty list.
 */
#include "control/survey/doctor_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDoctorForm, "velmora.survey.form")

DoctorFormCon::DoctorFormCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      formKey(this),
      drname(this),
      clas(this),
      speciality(this),
      pharmacy(this),
      region(this),
      zone(this),
      day(this),
      off(this),
      prescribed(this),
      notes(this),
      m_host(host) {}

// Filled by position: the entries are all texts, so a swapped pair would still compile and send,
// say, the region as the zone.
survey_requests::DoctorForm DoctorFormCon::doctorForm() const {
  return {drname.text(), clas.text(), speciality.text(), pharmacy.text(),   region.text(),
          zone.text(),   day.text(),  off.text(),        prescribed.text(), notes.text()};
}

QCoro::Task<> DoctorFormCon::loadRegions(QPointer<DoctorFormCon> self, QString zone) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->regionsLoading = true;
  self->update();
  QList<RegionModel> regions;
  try {
    const ApiRequest request = survey_requests::regions(zone);
    QCoro::Task<QList<RegionModel>> fetch =
        CrudUpdate(*host).fetchDataWithModelAndList<RegionModel>(request, &RegionModel::fromJson);
    regions = co_await std::move(fetch);
  } catch (const std::exception& error) {
    qCInfo(lcDoctorForm) << "the regions were not loaded:" << error.what();
  }
  // The controller may be destroyed during the await, so no member is touched before this check.
  if (!self) co_return;
  self->regions = regions;
  self->regionsLoading = false;
  self->update();
}
