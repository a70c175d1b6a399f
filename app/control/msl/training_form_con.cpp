/*
 * Fills, checks and sends the form of one training session. onInit decides from the arguments
 * between a new session and an edit, and that one flag then steers which request is built, whether
 * a network time is awaited and how the success dialog is worded. The text controllers hold the
 * form's state: chooseUser and the edit's prefill write them, and request() reads them when
 * sending.
 */
#include "control/msl/training_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/msl/msl_form_send.h"
#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"
#include "model/function/snackexception.h"
#include "model/function/timezone.h"
#include "model/function/whole_number.h"

#include "platform/state/router.h"

namespace {
QString argumentText(const QVariantMap& arguments, const char* key) {
  return arguments.value(QLatin1String(key)).toString();
}
}  // namespace

TrainingFormCon::TrainingFormCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      date(this),
      name(this),
      products(this),
      types(this),
      evaluation(this),
      userId(this),
      zone(this),
      formKey(this),
      users(host, this),
      productPicker(host, this),
      m_host(host),
      m_arguments(std::move(arguments)) {}

void TrainingFormCon::onInit() {
  platform::Controller::onInit();
  const QVariantMap arguments = m_arguments.toMap();
  const QVariant edit = arguments.value(QStringLiteral("isEdit"));
  // Only a real bool true starts an edit: a missing key or the text "true" leaves the form a new
  // session with nothing prefilled.
  if (edit.typeId() != QMetaType::Bool || !edit.toBool()) return;
  isEdit = true;
  trainingId = argumentText(arguments, "trainingID");
  date.setText(argumentText(arguments, "date"));
  products.setText(argumentText(arguments, "product"));
  types.setText(argumentText(arguments, "type"));
  evaluation.setText(argumentText(arguments, "evaluation"));
}

void TrainingFormCon::chooseUser(const QVariantMap& user) {
  name.setText(user.value(QStringLiteral("name")).toString());
  userId.setText(user.value(QStringLiteral("id")).toString());
  zone.setText(user.value(QStringLiteral("zone")).toString());
}

std::optional<QString> TrainingFormCon::validateEvaluation(const QString& value, const QString& types) {
  if (value.isEmpty()) {
    // The kinds are one joined text, so "Training, Role Play" also makes the evaluation required.
    if (types.contains(QLatin1String("Role Play")))
      return QStringLiteral("This is required as role play selected");
    return std::nullopt;
  }
  // Equality, not a search: "Training" alone refuses a value, while "Training, Role Play" goes on
  // to the number checks, where 10 passes and 11 does not.
  if (types == QLatin1String("Training")) return QStringLiteral("Evaluation requires role-play.");
  const std::optional<qint64> number = wholeNumber(value);
  if (!number) return QStringLiteral("Enter only number");
  if (*number > 10) return QStringLiteral("Please enter 10 or less");
  return std::nullopt;
}

ApiRequest TrainingFormCon::request(const QString& timeStamp) const {
  const msl_requests::Training training{date.text(), products.text(), types.text(), evaluation.text()};
  // An edit sends neither trainee nor trainer, so name, userId and zone may stay empty, as onInit
  // leaves them.
  if (isEdit) return msl_requests::trainingEdit(training, trainingId);
  return msl_requests::trainingInsert(training, userId.text(), timeStamp, name.text(), zone.text(),
                                      Session(m_host).username().textForm());
}

QCoro::Task<> TrainingFormCon::enterData() { return send(Self(this)); }

QCoro::Task<> TrainingFormCon::send(Self self) {
  if (!self) co_return;
  // The host is tracked apart from the form, because the outcome is still reported when the form
  // has gone during the request.
  const QPointer<AppHost> host(&self->m_host);
  if (!mslFormIsValid(*host, self->formKey)) {
    self->update();
    co_return;
  }
  // Copied before the awaits, since the dialog's wording needs it when the form may no longer
  // exist.
  const bool edit = self->isEdit;
  // Only a new session carries the time: an edit must not fail because the time server is away.
  QString timeStamp;
  if (!edit) {
    timeStamp = co_await timeNowForAction(*host);
    if (!self) co_return;
  }
  // Built in full before the request is awaited, so sending no longer depends on the form's
  // fields.
  const ApiRequest request = self->request(timeStamp);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  AppHost::alive(host);
  if (reply && crud_detail::isSuccess(*reply)) {
    if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("Training has been successfully ") +
                         (edit ? QStringLiteral("updated") : QStringLiteral("completed")),
                     DialogKind::success);
    co_return;
  }
  snackException(*host, QStringLiteral("The data has been failed to upload"));
  if (self) self->update();
}
