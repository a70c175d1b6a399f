#pragma once

#include "control/crud/crud.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <optional>

class AppHost;

// The personal information a new account gives before its leader activates it: the full name in
// Arabic letters, the dates of birth and hiring, the zones worked in, the zone lived in, the phone
// and a photo, sent in one upload for the account sign-in's "Update" stored the id of.
//
// The photo: one picked file named .jpg, .jpeg or .png (any letter case) of at most 2 MB; a refused
// pick keeps the photo chosen before. An invalid form, and a refused upload, drop the chosen photo:
// the user picks it again. A successful upload leads back to sign-in, where the user is told to ask
// the leader for the activation. An upload without an answer fails the attempt and keeps the photo.
class UpdateInfoCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit UpdateInfoCon(AppHost& host, QObject* parent = nullptr);

  TextController username;
  TextController birth;
  TextController hiring;
  TextController zone;  // the chosen zones joined by ", "
  TextController adress;
  TextController phone;
  FormState formKey;
  std::optional<PickedFile> pickedImage;

  // The zones worked in: the country, then every zone; the zone lived in: the zones alone.
  static QStringList zoneChoices();
  static QStringList addressChoices();

  // The zones chosen, in the order the dropdown hands them over.
  void setZones(const QStringList& zones);

  // Lets the user pick the photo and checks it; completes when the choice has been handled.
  QCoro::Task<> uploadFuc();
  // Sends the form; completes when the attempt has ended, throws when it failed (the button shows
  // it).
  QCoro::Task<> signUpFunction();

 private:
  using Self = QPointer<UpdateInfoCon>;
  static QCoro::Task<> choosePhoto(Self self);
  static QCoro::Task<> send(Self self);
  void dropPhoto();
  AppHost& m_host;
};
