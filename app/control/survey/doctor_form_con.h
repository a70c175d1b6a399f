#pragma once

#include "control/survey/survey_requests.h"
#include "model/class/region_model.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class AppHost;

// What the add and the update forms of a doctor share: the ten texts of the doctor, the form that
// validates them, and the regions of the user's zone that the region field offers.
class DoctorFormCon : public platform::Controller {
  Q_OBJECT
 public:
  FormState formKey;
  TextController drname;
  TextController clas;
  TextController speciality;
  TextController pharmacy;
  TextController region;
  TextController zone;
  TextController day;
  TextController off;  // days off joined by ", "
  TextController prescribed;
  TextController notes;
  QList<RegionModel> regions;
  bool regionsLoading = false;

  // The ten texts as they stand, taken before the form closes.
  survey_requests::DoctorForm doctorForm() const;

 protected:
  explicit DoctorFormCon(AppHost& host, QObject* parent = nullptr);
  // Fetches the regions of `zone` into `regions`. A failure (told by the request layer) leaves no
  // regions: the field then takes a region as typed, and stays required.
  static QCoro::Task<> loadRegions(QPointer<DoctorFormCon> self, QString zone);

  AppHost& m_host;
};
