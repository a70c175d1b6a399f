/*
 * Collects six scores for a representative and a quartile, has the user confirm their total, and
 * sends them as an insert or an edit. onInit picks the mode from the route arguments. Control then
 * runs from sendAssessment, which validates and asks, through proceed to send, which does the
 * request; isEdit selects the request and the wording of the result. The quartile is held twice,
 * as two parts and as the combined text, and the choose methods and splitQuartile keep the two in
 * step. The sending flag spans the request and blocks a second one.
 */
#include "control/msl/assessment_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/msl/msl_form_send.h"
#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"
#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"
#include "model/function/page_actions.h"
#include "model/function/whole_number.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

namespace {
QString argumentText(const QVariantMap& arguments, const QString& key) {
  return arguments.value(key).toString();
}

const QString kSeparator = QStringLiteral(", ");

}  // namespace

AssessmentFormController::AssessmentFormController(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      name(this),
      zone(this),
      userId(this),
      quartilePart(this),
      yearPart(this),
      quartile(this),
      scores{TextController(this), TextController(this), TextController(this),
             TextController(this), TextController(this), TextController(this)},
      formKey(this),
      users(host, this),
      m_host(host),
      m_arguments(std::move(arguments)) {}

const std::array<int, 6>& AssessmentFormController::maxima() {
  // Entry i is the maximum of score a(i+1). Scores within these limits total at most 2+2+1+1+2+2 =
  // 10.
  static const std::array<int, 6> kMaxima{2, 2, 1, 1, 2, 2};
  return kMaxima;
}

void AssessmentFormController::onInit() {
  platform::Controller::onInit();
  const QVariantMap arguments = m_arguments.toMap();
  const QVariant edit = arguments.value(QStringLiteral("isEditing"));
  if (edit.typeId() == QMetaType::Bool && edit.toBool()) {
    isEdit = true;
    assessmentId = argumentText(arguments, QStringLiteral("assessmentID"));
    const QString combined = argumentText(arguments, QStringLiteral("quartile"));
    quartile.setText(combined);
    // The array counts from 0 and the keys from 1: i = 0 reads "a1" and i = 5 reads "a6".
    for (std::size_t i = 0; i < scores.size(); ++i)
      scores[i].setText(argumentText(arguments, QStringLiteral("a%1").arg(i + 1)));
    name.setText(argumentText(arguments, QStringLiteral("name")));
    // "Q2, 2026" gives "Q2" here and "2026" below. The parts are set directly because
    // splitQuartile is not connected yet.
    quartilePart.setText(combined.section(kSeparator, 0, 0));
    yearPart.setText(combined.section(kSeparator, -1).trimmed());
    update();
  }
  // Connected last, so that filling in the edited assessment above does not trigger splitQuartile.
  connect(&quartile, &TextController::textChanged, this, &AssessmentFormController::splitQuartile);
}

void AssessmentFormController::splitQuartile(const QString& combined) {
  const QStringList pieces = combined.split(kSeparator);
  // Text without the separator, such as a half-typed "Q2" or "Q2,2026" with no space, leaves both
  // parts as they were. The method does not write to quartile, so it cannot set itself off again.
  if (pieces.size() < 2) return;
  quartilePart.setText(pieces.at(0).trimmed());
  yearPart.setText(pieces.at(1).trimmed());
  update();
}

void AssessmentFormController::chooseUser(const QVariantMap& user) {
  name.setText(user.value(QStringLiteral("name")).toString());
  zone.setText(user.value(QStringLiteral("zone")).toString());
  userId.setText(user.value(QStringLiteral("id")).toString());
}

void AssessmentFormController::chooseQuartile(const QString& chosen) {
  quartilePart.setText(chosen);
  // Setting the combined text runs splitQuartile, which writes the same parts back. If "Q3" is
  // chosen before a year, the text is "Q3, ", which splits into "Q3" and an empty year, so nothing
  // is lost.
  quartile.setText(quartilePart.text() + kSeparator + yearPart.text());
}

void AssessmentFormController::chooseYear(const QString& chosen) {
  yearPart.setText(chosen);
  quartile.setText(quartilePart.text() + kSeparator + yearPart.text());
}

std::optional<QString> AssessmentFormController::validatePoints(const std::optional<QString>& value,
                                                                int maximum) {
  // Emptiness is tested first so that a blank field is reported as required and not as a wrong
  // number.
  if (!value || value->isEmpty()) return QStringLiteral("This is required");
  const std::optional<qint64> number = wholeNumber(*value);
  if (!number) return QStringLiteral("Enter only number");
  // With a maximum of 2, "3" is refused with "Please enter 2 or less", while "2", "0" and "-1"
  // pass.
  if (*number > maximum) return QStringLiteral("Please enter %1 or less").arg(maximum);
  return std::nullopt;
}

qint64 AssessmentFormController::total() const {
  qint64 sum = 0;
  // Text that is not a whole number counts as 0, so the sum can be taken from a half-filled form:
  // "2", "1", "", "1", "x", "2" give 6.
  for (const TextController& score : scores) sum += wholeNumber(score.text()).value_or(0);
  return sum;
}

QString AssessmentFormController::summaryTitle() const {
  return QStringLiteral("Summary\nName: ") + name.text() + QStringLiteral("\nTotal score ") +
         QString::number(total()) + QStringLiteral(" Points");
}

QCoro::Task<> AssessmentFormController::sendAssessment() {
  // This stops a new question while a request runs. The flag is not set until the user proceeds,
  // so send() tests it again.
  if (sending) co_return;
  if (!mslFormIsValid(m_host, formKey)) co_return;
  // The dialog's callbacks can run after the form is gone, so they hold guarded pointers and do
  // nothing once their target is deleted.
  const QPointer<AssessmentFormController> self(this);
  const QPointer<AppHost> host(&m_host);
  dialogWithBtn(
      m_host, DialogKind::question, summaryTitle(), QStringLiteral("Cancel"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      },
      QStringLiteral("Proceed"),
      [self] {
        if (self) platform::spawn("sending an assessment", self->proceed());
      });
}

QCoro::Task<> AssessmentFormController::proceed() { return send(Self(this)); }

ApiRequest AssessmentFormController::request() const {
  // The total is computed afresh from the fields, so it agrees with the scores sent beside it.
  msl_requests::Assessment assessment{quartile.text(), {}, QString::number(total())};
  for (const TextController& score : scores) assessment.scores.append(score.text());
  const QString user = Session(m_host).username().textForm();
  // An edit carries no name, zone or user id: the representative of an existing assessment does
  // not change.
  if (isEdit) return msl_requests::assessmentEdit(assessment, user, assessmentId);
  return msl_requests::assessmentInsert(assessment, name.text(), zone.text(), userId.text(), user);
}

QCoro::Task<> AssessmentFormController::send(Self self) {
  // One request at a time: a second "Proceed" while the first runs would insert the assessment twice.
  if (!self || self->sending) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->sending = true;
  self->update();
  const ApiRequest request = self->request();
  // Copied before the await because the result message needs them even if the form has been
  // deleted by then.
  const QString name = self->name.text();
  const bool edit = self->isEdit;
  std::optional<QJsonObject> reply;
  try {
    reply = co_await CrudUpdate(AppHost::alive(host)).postData(request);
  } catch (const AppException&) {
    // The request layer has told the user; the form stays as filled in, ready to send again.
    if (self) {
      self->sending = false;
      self->update();
    }
    co_return;
  }
  if (!host) co_return;
  if (reply && crud_detail::isSuccess(*reply)) {
    // A form that is already gone has no page to close, but the user still gets the success
    // message. The sending flag stays set on this path, which keeps a closing form from submitting
    // again.
    if (self) closeOwnPage(*host, self.data(), QStringLiteral("done"));
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("The assessment for ") + name + QStringLiteral(" has been ") +
                         (edit ? QStringLiteral("updated") : QStringLiteral("completed")) +
                         QStringLiteral("."),
                     DialogKind::success);
    co_return;
  }
  dialogWithoutBtn(*host, QStringLiteral("Error"), QStringLiteral("There is an unknown issue"),
                   DialogKind::error);
  if (!self) co_return;
  // Cleared so that the user can correct the form and send it again.
  self->sending = false;
  self->update();
}
