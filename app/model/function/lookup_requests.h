#pragma once

#include "control/crud/api_request.h"

// The reference lists' calls of the backend, each with its fields in the order they are sent.
namespace lookup_requests {

// report/drname.php: "myzone", then "dbName" (the tenant) second, so it is posted as it is,
// not through a request helper (which puts "dbName" first).
ApiRequest doctorsOfZone(const QString& zone, const QString& company);
// report/report_item.php in the tenant's database: no fields.
ApiRequest products();
// drug_store/get_drugstore_name.php in "drug_store": no fields.
ApiRequest drugStores();
// drug_store/pharmacy_data.php in "drug_store": "zone".
ApiRequest pharmaciesOfZone(const QString& zone);
// users/users.php in "users": "co" (the tenant), "id" (the user).
ApiRequest tenantUsers(const QString& company, const QString& userId);

}  // namespace lookup_requests
