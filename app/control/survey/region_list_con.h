#pragma once

#include "control/crud/reply_reading.h"
#include "model/class/request_result.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <functional>

class AppHost;

// What the two region lists share: the rows of survey/surveyregion.php for one zone, and the search
// field that filters them on the screen without asking the backend again.
class RegionListCon : public platform::Controller {
  Q_OBJECT
 public:
  StatusRequest statusRequest = StatusRequest::non;
  QList<QJsonObject> data;          // every region row of the zone, in reply order
  QList<QJsonObject> filteredData;  // the rows shown
  TextController searchController;

  // Shows the rows whose "survey_region" contains `text`, both lower-cased; every row for an empty
  // text.
  void filterData(const QString& text);

  // "survey_region" of a row as the list shows it.
  static QString regionOf(const QJsonObject& row);

 protected:
  using Fetch = std::function<QCoro::Task<RequestResult<crud_detail::ObjectRows>>()>;
  explicit RegionListCon(AppHost& host, QObject* parent = nullptr);
  ~RegionListCon() override;
  // Loads the rows `fetch` asks for. A failure kind is kept for the screen to show; a reply whose
  // "status" is not "success" is a fail.
  static QCoro::Task<> load(QPointer<RegionListCon> self, Fetch fetch);

  AppHost& m_host;
};
