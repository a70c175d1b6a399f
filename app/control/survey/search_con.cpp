/*
 * Runs the quick and the advanced doctor search and opens the advanced result page. openResults
 * validates the form and passes its texts as route arguments; advancedSearchResponse reads the
 * same four keys back into a request. Both searches end in search, which stores the table in the
 * controller and also returns the doctors to the caller.
 */
#include "control/survey/search_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/survey_requests.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

namespace {
// A missing key and a null value both read as an empty text, so a filter left out does not fail
// the search.
QString argument(const QVariantMap& arguments, const char* key) {
  const QVariant value = arguments.value(QLatin1String(key));
  return value.isNull() ? QString() : value.toString();
}
}  // namespace

SearchCon::SearchCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      nameController(this),
      zoneController(this),
      specialityController(this),
      pharmacyController(this),
      formKey(this),
      service(host.registry().find<MyService>()),
      m_host(host) {}

void SearchCon::onInit() {
  platform::Controller::onInit();
  userZone = Session(m_host).zone().orEmpty();
}

void SearchCon::typed(TextController& field, const QString& text) {
  field.setText(text);
  lastTypedText = text;
  update();
}

// Unlike typed, this leaves lastTypedText alone and calls no update() of its own.
void SearchCon::chooseZone(const QString& zone) { zoneController.setText(zone); }

QCoro::Task<QList<SurveyModel>> SearchCon::quickSearchResponse(QString quickName) {
  return search(Self(this), survey_requests::quickSearch(Session(m_host).zone().textForm(), quickName));
}

QCoro::Task<QList<SurveyModel>> SearchCon::advancedSearchResponse(QVariantMap arguments) {
  return search(Self(this),
                survey_requests::advanceSearch(argument(arguments, "zone"), argument(arguments, "name"),
                                               argument(arguments, "pharmacy"), argument(arguments, "spe")));
}

QCoro::Task<QList<SurveyModel>> SearchCon::search(Self self, ApiRequest request) {
  if (!self) co_return QList<SurveyModel>();
  const QPointer<AppHost> host(&self->m_host);
  QCoro::Task<QList<SurveyModel>> fetch =
      CrudUpdate(*host).fetchDataWithModelAndList<SurveyModel>(request, &SurveyModel::fromJson);
  const QList<SurveyModel> doctors = co_await std::move(fetch);
  // A failed fetch throws at the await above, so the previous table stays. When searches overlap,
  // the one that finishes last sets the table. If the controller has gone, the caller still gets
  // its doctors.
  if (self) self->searchResponseTable = SearchResponseTable(doctors);
  co_return doctors;
}

QCoro::Task<> SearchCon::searchResponse() { return openResults(Self(this)); }

QCoro::Task<> SearchCon::openResults(Self self) {
  if (!self) co_return;
  if (!self->formKey.validate()) {
    self->status = Buttonstatus::error;
    self->update();
    co_return;
  }
  platform::Router* router = self->m_host.router();
  if (!router) co_return;
  // Built before the await: the fields keep their contents for the next search.
  QVariantMap arguments;
  arguments.insert(QStringLiteral("zone"), self->zoneController.text());
  arguments.insert(QStringLiteral("name"), self->nameController.text());
  arguments.insert(QStringLiteral("pharmacy"), self->pharmacyController.text());
  arguments.insert(QStringLiteral("spe"), self->specialityController.text());
  // Spawned rather than awaited, so this task ends without waiting for the navigation.
  platform::spawn("opening the advanced search results",
                  router->toNamed(QStringLiteral("/AdvanceSearchResponseView"), arguments));
}

QCoro::Task<> SearchCon::deletSurvey(QString id) {
  const QPointer<AppHost> host(&m_host);
  // The lambda captures nothing and takes both values as parameters: parameters are copied into
  // the coroutine frame, while captures would die with the temporary lambda at the first
  // suspension.
  return
      [](QPointer<AppHost> host, QString id) -> QCoro::Task<> { co_await deleteSurvey(host, id); }(host, id);
}
