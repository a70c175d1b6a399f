#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class PharmacyFormCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/PharmacyFormView", "Pharmacy Insert": the registration form of PharmacyFormCon. The name and
// the phone number are checked as they are typed, the rest when "Insert" checks the form. The app
// bar's back button and the back gesture return to the page below.
//
// Object names: "pharmacyForm", "pharmacyNameField", "pharmacyZoneMenu", "pharmacyRegionMenu",
// "pharmacyPhoneField", "pharmacyAddressField", "insertPharmacy".
class PharmacyFormView : public QWidget {
  Q_OBJECT
 public:
  PharmacyFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildForm();
  QWidget* buildRegionMenu();

  AppHost& m_host;
  QPointer<PharmacyFormCon> m_controller;
  platform::Section* m_region = nullptr;
};
