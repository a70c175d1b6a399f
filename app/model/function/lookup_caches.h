#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class AppHost;

// The loaders of the reference lists that forms search while the user types. Each fetches first and
// replaces its box's content in one transaction only once the whole reply was read, so a failed or
// refused request leaves the previous list in place.

// The doctors of the user's zone into "MyBox". Offline: the "No Internet" dialog, the box unchanged,
// and the call ends normally. A reply other than 200 changes nothing. Any error shows "You have no
// zones selected in your profile." and throws.
QCoro::Task<> fetchDrAndStoreInBox(AppHost& host);

// The product names into "item". Returns an empty list: callers read the box.
QCoro::Task<QStringList> getProductList(AppHost& host);

// The drug stores under "drugStoreList" in "drugStoreName".
QCoro::Task<> fetchDrugStoreAndStoreInBox(AppHost& host);

// The pharmacies of the user's zone under "pharmacyName" in "pharmacyName".
QCoro::Task<> fetchPharmacyAndStoreInBox(AppHost& host);

// The users of the firm under "userList" in "userBox".
QCoro::Task<> fetchUserAndStoreInBox(AppHost& host);
