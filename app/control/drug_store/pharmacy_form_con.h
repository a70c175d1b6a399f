#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class AppHost;

// The registration of a new pharmacy by a company-wide user: its name, zone, region, phone number
// and address, checked, then posted to the drug-store database; the form closes on success.
//
// The name may not hold the word for pharmacy itself, in any of its written forms
// (`invalidPharmacyWords`, compared exactly as typed). The regions offered are those the backend
// knows in the chosen zone, asked afresh at each opening of their list; choosing another zone
// clears the region chosen in the old one.
class PharmacyFormCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit PharmacyFormCon(AppHost& host, QObject* parent = nullptr);

  TextController name;
  TextController region;
  TextController zone;
  TextController phone;
  TextController address;  // the place it is near
  FormState formKey;

  static const QStringList& invalidPharmacyWords();
  // The checks of the name and the phone number: a message, or nothing when valid. An empty name is
  // one of only spaces too.
  static std::optional<QString> nameCheck(const QString& text);
  static std::optional<QString> phoneCheck(const QString& text);

  void chooseZone(const QString& chosen);
  void chooseRegion(const QVariantMap& choice);

  // Checks the form and registers the pharmacy.
  QCoro::Task<> insertPharmacy();
  // The regions of the chosen zone whose region contains `search` (letter case counting), as maps
  // {"region", "zone"}; none when the backend refuses.
  QCoro::Task<QVariantList> getRegionData(QString search);

 private:
  using Self = QPointer<PharmacyFormCon>;
  static QCoro::Task<> insert(Self self);
  static QCoro::Task<QVariantList> regions(Self self, QString search);

  AppHost& m_host;
};
