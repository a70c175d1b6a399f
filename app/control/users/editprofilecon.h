#pragma once

#include "control/crud/crud.h"
#include "control/users/users_data.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <optional>

class AppHost;

// The signed-in user's corrections of the details the server holds, and a new photo if the user
// picks one. The fields start from the values "/profiledit" is opened with ("name", "birth",
// "hiring", "zone", "users_adress", "phone", "email"; "image" is the current photo's name, sent
// back as it is).
//
// Sending: without a new photo a form post, with one an upload of the same fields and the photo.
// Once the server agrees, the session's "username" and "zone" take the new values, the home page
// opens afresh and says "Success". A refusal, or no answer, keeps the page and its values, says
// "There is an error, please try again" and fails the attempt (the button shows it).
class EditProfileCon : public platform::Controller {
  Q_OBJECT
 public:
  EditProfileCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  FormState formKey;
  TextController username;
  TextController birth;
  TextController hiring;
  TextController zone;  // the chosen zones joined by ", "
  TextController adress;
  TextController phone;
  TextController email;
  std::optional<PickedFile> pickedImage;

  void onInit() override;

  // The zones chosen, in the order the dropdown hands them over.
  void setZones(const QStringList& zones);
  // The zones `zone` holds, as the zone choice starts with them.
  QStringList chosenZones() const;

  // Lets the user pick a new photo and checks it; completes when the choice has been handled.
  QCoro::Task<> uploadFuc();
  // Validates and sends the form; completes when the attempt has ended, throws when it failed.
  QCoro::Task<> updateProfile();

 private:
  using Self = QPointer<EditProfileCon>;
  static QCoro::Task<> choosePhoto(Self self);
  static QCoro::Task<> send(Self self);
  users_requests::ProfileEdit edit() const;

  AppHost& m_host;
  QVariantMap m_arguments;
  ProfileEditData m_editData;
};
