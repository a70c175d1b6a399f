#pragma once

#include "control/crud/api_request.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

class AppHost;

// "/ActivityFormView": a new activity (no arguments) or an edit of one (the arguments of
// ActivityDetailsCon::editArguments, "isEdit" true). The two flags follow the type: choosing "RTD"
// sets rtdHelper "1" and eventHelper "0", any other type "0" and "1"; an edit keeps the flags it
// came with until a type is chosen.
class ActivityCon : public platform::Controller {
  Q_OBJECT
 public:
  ActivityCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  TextController date;  // "yyyy-M-d", as the date picker writes it
  TextController type;
  TextController name;
  TextController governorate;
  TextController location;
  TextController rtdHelper;
  TextController eventHelper;
  FormState formKey;
  bool isEdit = false;
  QString activityId;  // of the edited activity

  void onInit() override;

  void chooseType(const QString& chosen);
  void chooseGovernorate(const QString& chosen);

  // Validates the form and sends the insert (with the signed-in user as its author) or the edit. On
  // success the form closes with "done". Fails when the backend cannot be reached or the request
  // fails.
  QCoro::Task<> sendActivity();

 private:
  using Self = QPointer<ActivityCon>;
  static QCoro::Task<> send(Self self);
  // The insert or the edit of what the form holds.
  ApiRequest request() const;

  AppHost& m_host;
  QVariant m_arguments;
};
