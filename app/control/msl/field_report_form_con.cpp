/*
 * Fills, checks and sends one field report, new or edited. onInit copies the arguments of an edit
 * into the same text controllers the user types in, so request() reads one set of fields in both
 * cases. chooseUser starts the doctor cache's refresh and drops a doctor who no longer fits the
 * representative. sendReport goes through the static send(), which validates, builds the request
 * from the fields and only then waits for the reply.
 */
#include "control/msl/field_report_form_con.h"

#include "app_host.h"
#include "control/msl/msl_form_send.h"
#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"
#include "model/function/whole_number.h"

#include "platform/tasks/spawn.h"

namespace {
// A missing key gives an invalid QVariant, whose text is empty: the field is then blank and no
// error is raised.
QString argumentText(const QVariantMap& arguments, const char* key) {
  return arguments.value(QLatin1String(key)).toString();
}
}  // namespace

// The pickers and the cache are given the parameter `host`, not m_host: members are built in the
// order of their declaration, and m_host comes after them.
FieldReportFormCon::FieldReportFormCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      date(this),
      medRepName(this),
      drName(this),
      zone(this),
      region(this),
      items(this),
      evaluation(this),
      notes(this),
      drSearch(this),
      formKey(this),
      users(host, this),
      products(host, this),
      doctors(host, this),
      m_host(host),
      m_arguments(std::move(arguments)) {}

void FieldReportFormCon::onInit() {
  platform::Controller::onInit();
  const QVariantMap arguments = m_arguments.toMap();
  const QVariant edit = arguments.value(QStringLiteral("isEdit"));
  // The flag must be a real bool: the text "true" or a missing key leaves a new, empty report.
  if (edit.typeId() != QMetaType::Bool || !edit.toBool()) return;
  isEdit = true;
  fieldId = argumentText(arguments, "fieldID");
  date.setText(argumentText(arguments, "date"));
  medRepName.setText(argumentText(arguments, "medRepName"));
  drName.setText(argumentText(arguments, "drName"));
  zone.setText(argumentText(arguments, "zone"));
  region.setText(argumentText(arguments, "region"));
  items.setText(argumentText(arguments, "items"));
  evaluation.setText(argumentText(arguments, "evaluation"));
  notes.setText(argumentText(arguments, "notes"));
  drSearch.setText(argumentText(arguments, "drName"));
}

void FieldReportFormCon::chooseUser(const QVariantMap& user) {
  const QVariant zoneOfUser = user.value(QStringLiteral("zone"));
  // A missing zone stays nullopt, which the cache tells apart from an empty text: unless it equals
  // the stored zone, the first makes the refresh fail, the second is asked for.
  const std::optional<QString> userZone =
      zoneOfUser.isValid() ? std::optional<QString>(zoneOfUser.toString()) : std::nullopt;
  platform::spawn("refreshing the MSL doctor cache", doctors.fetchDataAndStoreInBox(userZone));
  medRepName.setText(user.value(QStringLiteral("name")).toString());
  // A doctor of another zone cannot have been visited with this representative: a Basra doctor
  // must not be sent under a Nineveh representative. The user chooses again among the new zone's.
  if (!drName.text().isEmpty() && zone.text() != userZone.value_or(QString())) {
    // A representative without a zone compares as empty text, so a doctor of "Basra" is cleared
    // for him too.
    drName.clear();
    drSearch.clear();
    zone.clear();
    region.clear();
  }
}

std::optional<QString> FieldReportFormCon::validateEvaluation(const QString& value) {
  if (value.isEmpty()) return std::nullopt;
  const std::optional<qint64> number = wholeNumber(value);
  if (!number) return QStringLiteral("Enter only number");
  // "10" passes and "11" gets this message.
  if (*number > 10) return QStringLiteral("Please enter 10 or less");
  return std::nullopt;
}

ApiRequest FieldReportFormCon::request() const {
  const msl_requests::FieldReport report{date.text(),   medRepName.text(), drName.text(),     zone.text(),
                                         region.text(), items.text(),      evaluation.text(), notes.text()};
  const Session session(m_host);
  const QString by = session.username().textForm();
  const QString byId = session.id().textForm();
  if (isEdit) return msl_requests::fieldEdit(report, by, byId, fieldId);
  return msl_requests::fieldInsert(report, by, byId);
}

QCoro::Task<> FieldReportFormCon::sendReport() { return send(Self(this)); }

QCoro::Task<> FieldReportFormCon::send(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!mslFormIsValid(*host, self->formKey)) co_return;
  // Built before the wait, while the controller is known to live, so what is sent is what was
  // validated.
  const ApiRequest request = self->request();
  const QString success = QStringLiteral("The report has been ") +
                          (self->isEdit ? QStringLiteral("updated") : QStringLiteral("inserted")) +
                          QStringLiteral(" successfully");
  // A reply other than success shows nothing: the form stays as the user filled it.
  co_await sendMslForm(host, QPointer<QObject>(self.data()), request, success);
}
