#pragma once

#include "control/survey/survey_data.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class AppHost;

// "/survey": the zones of the doctor database, where a company-wide user starts browsing. A
// controller, despite its name.
class SurveyView : public platform::Controller {
  Q_OBJECT
 public:
  explicit SurveyView(AppHost& host, QObject* parent = nullptr);
  ~SurveyView() override;

  SurveyData surveyData;
  StatusRequest statusRequest = StatusRequest::non;
  QList<QJsonObject> data;  // the rows of survey/surveyall.php

  void onInit() override;
  // A failure kind is kept for the screen to show; a reply whose "status" is not "success" is a
  // fail. The rows of a success are added to those loaded before.
  QCoro::Task<> getData();

  // "survey_zone" of a row as the list shows it.
  static QString zoneOf(const QJsonObject& row);

 private:
  static QCoro::Task<> load(QPointer<SurveyView> self);
};
