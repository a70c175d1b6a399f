/*
 * Fills and submits the form of one activity, as an insert or as an edit. onInit settles which
 * from the route arguments and records it in isEdit; request() and the success text in send() both
 * follow that flag, so onInit has to run before the user submits. The text controllers hold the
 * form's state, and request() reads them at the moment of sending.
 */
#include "control/msl/activity_form_con.h"

#include "app_host.h"
#include "control/msl/msl_form_send.h"
#include "control/msl/msl_requests.h"
#include "control/myservice/session.h"

namespace {
QString argumentText(const QVariantMap& arguments, const char* key) {
  return arguments.value(QLatin1String(key)).toString();
}
}  // namespace

ActivityCon::ActivityCon(AppHost& host, QVariant arguments, QObject* parent)
    : platform::Controller(parent),
      date(this),
      type(this),
      name(this),
      governorate(this),
      location(this),
      rtdHelper(this),
      eventHelper(this),
      formKey(this),
      m_host(host),
      m_arguments(std::move(arguments)) {}

void ActivityCon::onInit() {
  platform::Controller::onInit();
  const QVariantMap arguments = m_arguments.toMap();
  const QVariant edit = arguments.value(QStringLiteral("isEdit"));
  // The flag must be a real bool: QVariant would also convert the text "true" to true, and the
  // type check keeps that from starting an edit. Without arguments the map is empty, so the form
  // stays an insert.
  if (edit.typeId() != QMetaType::Bool || !edit.toBool()) return;
  isEdit = true;
  activityId = argumentText(arguments, "activityID");
  date.setText(argumentText(arguments, "date"));
  type.setText(argumentText(arguments, "type"));
  name.setText(argumentText(arguments, "name"));
  governorate.setText(argumentText(arguments, "gove"));
  location.setText(argumentText(arguments, "location"));
  rtdHelper.setText(argumentText(arguments, "rtdHelper"));
  eventHelper.setText(argumentText(arguments, "eventHelper"));
}

void ActivityCon::chooseType(const QString& chosen) {
  type.setText(chosen);
  const bool rtd = chosen == QLatin1String("RTD");
  rtdHelper.setText(rtd ? QStringLiteral("1") : QStringLiteral("0"));
  eventHelper.setText(rtd ? QStringLiteral("0") : QStringLiteral("1"));
}

void ActivityCon::chooseGovernorate(const QString& chosen) { governorate.setText(chosen); }

ApiRequest ActivityCon::request() const {
  // Seven texts go in by position, so the compiler would not notice two of them swapped.
  const msl_requests::Activity activity{date.text(),        type.text(),     name.text(),
                                        governorate.text(), location.text(), rtdHelper.text(),
                                        eventHelper.text()};
  if (isEdit) return msl_requests::activityEdit(activity, activityId);
  // The session is needed for the insert alone, which names its author; an edit finds its record
  // by activityId.
  const Session session(m_host);
  return msl_requests::activityInsert(activity, session.username().textForm(), session.id().textForm());
}

QCoro::Task<> ActivityCon::sendActivity() { return send(Self(this)); }

QCoro::Task<> ActivityCon::send(Self self) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  if (!mslFormIsValid(*host, self->formKey)) co_return;
  // Request and success text are made before the await, because this controller may be deleted
  // while the request runs.
  const ApiRequest request = self->request();
  const QString success =
      self->isEdit ? QStringLiteral("The activity has been updated")
                   : QStringLiteral("I appreciate all you're doing to make the activity a success.");
  // A reply other than success shows nothing: the form stays as the user filled it.
  co_await sendMslForm(host, QPointer<QObject>(self.data()), request, success);
}
