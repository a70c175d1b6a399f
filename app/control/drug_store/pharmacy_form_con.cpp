/*
 * Registers a pharmacy from a form whose public methods hand their work to static coroutines
 * holding a guarded pointer, so a form closed during a wait is noticed instead of used. The zone
 * drives the rest: it decides which regions are fetched, it is sent as its own field, and it
 * starts the composed address. Submitting validates the form, copies the fields into a request,
 * waits for the reply, then either closes the page or shows the backend's message. Region lookup
 * turns the reply into choice maps first and filters them by the search text afterwards.
 */
#include "control/drug_store/pharmacy_form_con.h"

#include "app_host.h"
#include "control/crud/crud.h"
#include "control/drug_store/drug_store_requests.h"
#include "model/class/json_text.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/own_page.h"
#include "model/function/snackexception.h"

#include "platform/state/router.h"

#include <QJsonArray>

PharmacyFormCon::PharmacyFormCon(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      name(this),
      region(this),
      zone(this),
      phone(this),
      address(this),
      formKey(this),
      m_host(host) {}

const QStringList& PharmacyFormCon::invalidPharmacyWords() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QStringList words{
      QStringLiteral("\u0635."),
      QStringLiteral("\u0635\u064A\u062F\u0644\u064A\u0629"),
      QStringLiteral("\u0627\u0644\u0635\u064A\u062F\u0644\u064A\u0629"),
      QStringLiteral("\u0635\u064A\u062F\u0644\u064A\u0647"),
      QStringLiteral("\u0627\u0644\u0635\u064A\u062F\u0644\u064A\u0647"),
      QStringLiteral("\u0635/"),
      QStringLiteral("\u0635 /"),
      QStringLiteral("\u0635\u064A\u062F\u0644\u064A\u0647 /"),
      QStringLiteral("\u0627\u0644\u0635\u064A\u062F\u0644\u064A\u0647 /"),
      QStringLiteral("\u0627\u0644\u0635\u064A\u062F\u0644\u064A\u0629 /"),
      QStringLiteral("\u0635\u064A\u062F\u0644\u064A\u0629 /"),
  };
  return words;
}

std::optional<QString> PharmacyFormCon::nameCheck(const QString& text) {
  // A name of spaces only would be sent empty, since the name goes without its outer spaces.
  if (text.trimmed().isEmpty()) return QStringLiteral("Please enter Name of pharmacy");
  // The first match in list order is the one quoted. A name holding the fourth form also contains
  // no earlier entry, but one with the article in front, such as the third form, already contains
  // the second, so the message quotes the second.
  for (const QString& word : invalidPharmacyWords())
    if (text.contains(word))
      return QStringLiteral("Text contains invalid word: \"") + word + QStringLiteral("\"");
  return std::nullopt;
}

std::optional<QString> PharmacyFormCon::phoneCheck(const QString& text) {
  // An empty number gets its own message; without this line it would be reported as having the
  // wrong length.
  if (text.isEmpty()) return QStringLiteral("Please enter Pharmacy No");
  if (text.size() != 11) return QStringLiteral("Phone No. must be 11 digits");
  return std::nullopt;
}

void PharmacyFormCon::chooseZone(const QString& chosen) {
  // A region belongs to its zone: one chosen in another zone would be sent with the wrong one.
  if (chosen != zone.text()) region.clear();
  // Set after the comparison above: the other way round the two texts would be equal each time and
  // an old region would survive a change of zone. Choosing the same zone again keeps the region.
  zone.setText(chosen);
  update();
}

void PharmacyFormCon::chooseRegion(const QVariantMap& choice) {
  // Takes one of the maps that getRegionData returns. Just its region is used, and the zone field
  // keeps what chooseZone put there.
  region.setText(choice.value(QStringLiteral("region")).toString());
  update();
}

QCoro::Task<> PharmacyFormCon::insertPharmacy() { return insert(Self(this)); }

QCoro::Task<> PharmacyFormCon::insert(Self self) {
  if (!self) co_return;
  // Taken before the wait, because the host is still needed afterwards for the dialogs, when the
  // controller may be gone.
  const QPointer<AppHost> host(&self->m_host);
  if (!self->formKey.validate()) {
    snackException(*host, QStringLiteral("Please fill all fields"));
    co_return;
  }
  drug_store_requests::NewPharmacy pharmacy;
  pharmacy.name = self->name.text().trimmed();
  pharmacy.region = self->region.text();
  pharmacy.zone = self->zone.text();
  pharmacy.phone = self->phone.text();
  // The place typed by the user is sent behind its zone and region: zone "North", region "Hill"
  // and address "near the bank" give "North / Hill / near the bank".
  pharmacy.address = self->zone.text() + QStringLiteral(" / ") + self->region.text() + QStringLiteral(" / ") +
                     self->address.text();
  const ApiRequest request = drug_store_requests::insertPharmacy(pharmacy);
  const std::optional<QJsonObject> reply = co_await CrudUpdate(*host).postData(request);
  AppHost::alive(host);
  // No answer of the backend's: the button shows its error and the form stays as it is.
  if (!reply) throw AppException(QStringLiteral("the pharmacy was not registered"));
  if (crud_detail::isSuccess(*reply)) {
    // Closing the form releases this controller: nothing of it is used after this line.
    if (self) closeOwnPage(*host, self.data());
    dialogWithoutBtn(*host, QStringLiteral("Success"),
                     QStringLiteral("The pharmacy has been successfully inserted"), DialogKind::success);
    co_return;
  }
  // A refusal leaves the form open with its fields untouched, so the user can correct them and
  // submit again.
  dialogWithoutBtn(*host, QStringLiteral("Attention !!"), textForm(reply->value(QLatin1String("message"))),
                   DialogKind::error);
}

QCoro::Task<QVariantList> PharmacyFormCon::getRegionData(QString search) {
  return regions(Self(this), std::move(search));
}

namespace {
// Every region of a "success" reply, in its order; none for any other. Read on a worker: the search
// narrows them afterwards.
QVariantList regionChoices(const QJsonObject& reply) {
  QVariantList choices;
  if (!crud_detail::isSuccess(reply)) return choices;
  for (const QJsonValue& row : reply.value(QLatin1String("data")).toArray()) {
    const QJsonObject object = row.toObject();
    // A null region and a missing one both become "No Info", which is then a choice like the
    // others and is matched by the search under that text.
    const QJsonValue regionValue = object.value(QLatin1String("pharmacy_region"));
    QVariantMap choice;
    choice.insert(QStringLiteral("region"), regionValue.isNull() || regionValue.isUndefined()
                                                ? QStringLiteral("No Info")
                                                : textForm(regionValue));
    choice.insert(QStringLiteral("zone"), textForm(object.value(QLatin1String("pharmacy_zone"))));
    choices << choice;
  }
  return choices;
}
}  // namespace

QCoro::Task<QVariantList> PharmacyFormCon::regions(Self self, QString search) {
  QVariantList choices;
  if (!self) co_return choices;
  const QPointer<AppHost> host(&self->m_host);
  // The zone is read before the wait and the controller is not touched after it, so a form closed
  // meanwhile does no harm here.
  const ApiRequest request = drug_store_requests::regionsOfZone(self->zone.text());
  const std::optional<QVariantList> reply = co_await CrudUpdate(*host).postData(request, &regionChoices);
  if (!reply) co_return choices;
  // An empty search is contained in every text and keeps all the choices; "hill" does not find
  // "Hill".
  for (const QVariant& choice : *reply)
    if (choice.toMap().value(QStringLiteral("region")).toString().contains(search)) choices << choice;
  co_return choices;
}
