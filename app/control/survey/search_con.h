#pragma once

#include "control/crud/api_request.h"
#include "model/design/buttondownload.h"
#include "model/design/form_state.h"
#include "model/survey/search_response_table.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class AppHost;
class MyService;

// The doctor search: the advanced form (the home screen's Search tab, or "/AdvanceSearchView") and
// the two result pages. One controller serves all three: a result page opened from the form finds
// the form's controller registered and uses it, with its fields and its last typed text.
//
// The result pages hand their own route's arguments to the searches: the controller may belong to
// the form, opened before them.
class SearchCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit SearchCon(AppHost& host, QObject* parent = nullptr);

  TextController nameController;
  TextController zoneController;  // the zone chosen, as text
  TextController specialityController;
  TextController pharmacyController;
  FormState formKey;
  MyService* service;
  std::optional<Buttonstatus> status;  // the error state after each refused search
  QString userZone;                    // the session's "zone", set by onInit
  // The last text typed into the name, pharmacy or speciality field; none until one of them changed.
  std::optional<QString> lastTypedText;
  SearchResponseTable searchResponseTable;  // of the latest search that completed

  void onInit() override;

  // One of the three text fields changed to `text`: the field's state takes it, and so does
  // lastTypedText.
  void typed(TextController& field, const QString& text);
  // The zone was chosen.
  void chooseZone(const QString& zone);

  // The doctors matching `quickName` in the user's zone. Every failure fails the task (the request
  // layer has told the user what it tells).
  QCoro::Task<QList<SurveyModel>> quickSearchResponse(QString quickName);
  // The doctors matching the advanced page's arguments {"zone", "name", "pharmacy", "spe"}.
  QCoro::Task<QList<SurveyModel>> advancedSearchResponse(QVariantMap arguments);
  // Validates the form (a zone chosen, a text typed) and opens the advanced result page; a refused
  // form shows its fields' messages, every time alike.
  QCoro::Task<> searchResponse();
  // Deletes the doctor; the result grid stays as it is.
  QCoro::Task<> deletSurvey(QString id);

 private:
  using Self = QPointer<SearchCon>;
  static QCoro::Task<QList<SurveyModel>> search(Self self, ApiRequest request);
  static QCoro::Task<> openResults(Self self);
  AppHost& m_host;
};
