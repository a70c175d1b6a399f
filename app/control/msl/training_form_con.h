#pragma once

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

// "/MSLTrainingFormView": a new session (no arguments) or an edit of one (the arguments of
// TrainingMoreDetailsCon::editArguments, "isEdit" true; the trainee then stays and is not asked).
// A new session is stamped with the network time; an edit sends no time and so asks for none.
class TrainingFormCon : public platform::Controller {
  Q_OBJECT
 public:
  TrainingFormCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  TextController date;      // "yyyy-M-d", as the date picker writes it
  TextController name;      // the trainee's
  TextController products;  // joined by ", "
  TextController types;     // joined by ", "
  TextController evaluation;
  TextController userId;  // the trainee's
  TextController zone;    // the trainee's
  FormState formKey;
  UserPicker users;
  ProductPicker productPicker;
  bool isEdit = false;
  QString trainingId;  // of the edited session

  void onInit() override;

  void chooseUser(const QVariantMap& user);

  // The evaluation's message for the kinds `types` (joined by ", "), or nothing when valid: an
  // empty evaluation is required only with role play; one given with "Training" alone is refused;
  // else a whole number of at most 10, with no lower bound.
  static std::optional<QString> validateEvaluation(const QString& value, const QString& types);

  // Validates and sends the new session (with the network time) or the edit. On success the form
  // closes with "done"; any other reply tells "The data has been failed to upload".
  QCoro::Task<> enterData();

 private:
  using Self = QPointer<TrainingFormCon>;
  static QCoro::Task<> send(Self self);
  ApiRequest request(const QString& timeStamp) const;

  AppHost& m_host;
  QVariant m_arguments;
};
