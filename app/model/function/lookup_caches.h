#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class AppHost;
namespace platform {
class Box;
}

// The loaders of the reference lists that forms search while the user types. Each fetches first and
// replaces its box's content in one transaction only once the whole reply was read, so a failed or
// refused request leaves the previous list in place.
//
// A cache belongs to the session that filled it: the loaders record its user, tenant and zone
// beside the records (in the box "lookupOwners", under the cache's name; the records' bytes are
// those of every other box). A cache of another session (the preferences were reset, or sign-out
// could not empty the boxes) or of an unknown one (filled before owners were kept, or a fill that
// did not finish) is never shown: see claimLookupCache.

// Readers call this before they search a cache. A cache of another or an unknown session is
// emptied, so that the reader's usual refill of an empty cache brings this session's own. False
// when it could not be emptied: the reader then shows none of it.
bool claimLookupCache(AppHost& host, platform::Box& box);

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
