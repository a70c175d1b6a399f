// The reference lists the forms search: the doctors and pharmacies of a zone, the products, the
// drug stores.
#include "demo_backend.h"
#include "demo_replies.h"

namespace demo::features {

void lookups(DemoBackend& backend) {
  const DemoBackend* demo = &backend;

  backend.on(QStringLiteral("report/drname.php"), kTenant, [demo](const DemoBackend::Request& request) {
    // A leader's zone holds several, joined by ","; its doctors are those of every one of them.
    const QStringList zones = listField(request, QStringLiteral("myzone"));
    QJsonArray rows;
    for (const DemoDoctor& doctor : demo->data().doctors)
      if (zones.contains(doctor.zone)) rows.append(doctor.row());
    return success(rows);
  });

  backend.on(QStringLiteral("report/report_item.php"), kTenant, [demo](const DemoBackend::Request&) {
    QJsonArray rows;
    for (const QString& name : demo->data().products)
      rows.append(QJsonObject{{QStringLiteral("report_item_name"), name}});
    return success(rows);
  });

  backend.on(QStringLiteral("drug_store/get_drugstore_name.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request&) {
               QJsonArray rows;
               for (const DemoDrugStore& store : demo->data().drugStores) rows.append(store.row());
               return success(rows);
             });

  backend.on(QStringLiteral("drug_store/pharmacy_data.php"), kDrugStoreDatabase,
             [demo](const DemoBackend::Request& request) {
               const QStringList zones = listField(request, QStringLiteral("zone"));
               QJsonArray rows;
               for (const DemoPharmacy& pharmacy : demo->data().pharmacies)
                 if (zones.contains(pharmacy.zone)) rows.append(pharmacy.row());
               return success(rows);
             });
}

}  // namespace demo::features
