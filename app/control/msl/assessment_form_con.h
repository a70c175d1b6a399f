#pragma once

#include "control/crud/api_request.h"
#include "control/msl/user_picker.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

#include <array>
#include <optional>

class AppHost;

// "/AssessmentFormView": a new assessment (no arguments) or an edit of one (the arguments of
// AssessmentDetailsCon::editArguments, "isEditing" true; the representative then stays as he is).
// The quartile and the year are chosen apart and sent as one text, "Q2, 2026".
//
// Sending: the form is checked, the total is confirmed in a question, and "Proceed" sends. While
// the request runs the button reads "Please Wait...." and a second submission is refused, so that
// no assessment goes twice.
class AssessmentFormController : public platform::Controller {
  Q_OBJECT
 public:
  AssessmentFormController(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  TextController name;  // of the representative
  TextController zone;
  TextController userId;
  TextController quartilePart;           // "Q1" to "Q4"
  TextController yearPart;               // "2024" to "2030"
  TextController quartile;               // the two together, as sent
  std::array<TextController, 6> scores;  // a1 to a6, as typed
  FormState formKey;
  UserPicker users;
  bool isEdit = false;
  bool sending = false;
  QString assessmentId;  // of the edited assessment

  void onInit() override;

  void chooseUser(const QVariantMap& user);
  void chooseQuartile(const QString& chosen);
  void chooseYear(const QString& chosen);

  // The message of a score `value` that may reach `maximum`, or nothing when it is valid: required,
  // a whole number (no fraction or exponent), at most `maximum`; zero and below are valid.
  static std::optional<QString> validatePoints(const std::optional<QString>& value, int maximum);
  // The maximum of each score, a1 to a6.
  static const std::array<int, 6>& maxima();

  // The sum of the six scores as whole numbers.
  qint64 total() const;
  // The confirmation's title: "Summary\nName: <name>\nTotal score <total> Points".
  QString summaryTitle() const;

  // Checks the form and asks to confirm the total; "Proceed" sends (proceed()). Refused while a
  // send is under way.
  QCoro::Task<> sendAssessment();
  // Sends the insert or the edit. On success the form closes with "done" and tells "The assessment
  // for <name> has been completed." (or "updated."); otherwise "Error" / "There is an unknown issue"
  // and the form stays as filled in.
  QCoro::Task<> proceed();

 private:
  using Self = QPointer<AssessmentFormController>;
  static QCoro::Task<> send(Self self);
  void splitQuartile(const QString& combined);
  ApiRequest request() const;

  AppHost& m_host;
  QVariant m_arguments;
};
