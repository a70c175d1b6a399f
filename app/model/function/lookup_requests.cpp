/*
 * Builds the backend calls for the reference lists as plain values; nothing is sent here. Each
 * function fixes the path and appends its fields, and the order of the append calls is the order
 * in the request.
 */
#include "model/function/lookup_requests.h"

namespace lookup_requests {

ApiRequest doctorsOfZone(const QString& zone, const QString& company) {
  // fetchDrAndStoreInBox posts only the path and the fields of this request, so the tenant has to
  // travel as the "dbName" field.
  ApiRequest request{QStringLiteral("report/drname.php"), {}, std::nullopt};
  request.fields.append({QStringLiteral("myzone"), zone});
  request.fields.append({QStringLiteral("dbName"), company});
  return request;
}

ApiRequest products() { return {QStringLiteral("report/report_item.php"), {}, std::nullopt}; }

ApiRequest drugStores() {
  return {QStringLiteral("drug_store/get_drugstore_name.php"), {}, QStringLiteral("drug_store")};
}

ApiRequest pharmaciesOfZone(const QString& zone) {
  ApiRequest request{QStringLiteral("drug_store/pharmacy_data.php"), {}, QStringLiteral("drug_store")};
  request.fields.append({QStringLiteral("zone"), zone});
  return request;
}

ApiRequest tenantUsers(const QString& company, const QString& userId) {
  ApiRequest request{QStringLiteral("users/users.php"), {}, QStringLiteral("users")};
  request.fields.append({QStringLiteral("co"), company});
  request.fields.append({QStringLiteral("id"), userId});
  return request;
}

}  // namespace lookup_requests
