#pragma once

#include "control/msl/msl_doctor_cache.h"
#include "control/msl/product_picker.h"
#include "control/msl/user_picker.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

#include <optional>

class AppHost;
struct ApiRequest;

// "/FieldReportFormView": a new field report (no arguments) or an edit of one (the arguments of
// FieldDetailsCon::editArguments, "isEdit" true). Choosing the representative refreshes the doctor
// cache for his zone; the doctor chosen then writes the doctor's name, zone and region. A later
// choice of a representative of another zone clears the doctor, who is not of his zone.
class FieldReportFormCon : public platform::Controller {
  Q_OBJECT
 public:
  FieldReportFormCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  TextController date;  // "yyyy-M-d", as the date picker writes it
  TextController medRepName;
  TextController drName;
  TextController zone;
  TextController region;
  TextController items;  // product names joined with ", "
  TextController evaluation;
  TextController notes;
  TextController drSearch;  // what the user types into the doctor field
  FormState formKey;
  UserPicker users;
  ProductPicker products;
  MslDoctorCache doctors;
  bool isEdit = false;
  QString fieldId;  // of the edited report

  void onInit() override;

  // Refreshes the doctor cache for the representative's zone (not awaited), then writes his name;
  // a chosen doctor of another zone is cleared.
  void chooseUser(const QVariantMap& user);

  // The evaluation's message, or nothing when it is valid: empty (it is optional), or a whole
  // number of at most 10; there is no lower bound.
  static std::optional<QString> validateEvaluation(const QString& value);

  // Validates the form and sends the insert or the edit, both with the signed-in user as "by". On
  // success the form closes with "done". Fails when the backend cannot be reached.
  QCoro::Task<> sendReport();

 private:
  using Self = QPointer<FieldReportFormCon>;
  static QCoro::Task<> send(Self self);
  ApiRequest request() const;

  AppHost& m_host;
  QVariant m_arguments;
};
