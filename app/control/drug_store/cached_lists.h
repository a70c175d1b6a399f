#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class AppHost;

// A cached entry as a map of texts, whichever way the box handed it over.
QVariantMap cachedEntry(const QVariant& value);

// The entries of the cached list `key` in the box `boxName` whose "name" contains `filter` (all for
// an empty one), in order, each as a fresh map. A list not cached yet is fetched and stored first
// (the pharmacies when `pharmacies`, else the drug stores). Throws AppException when the local lists
// are not open or there is still no list.
QCoro::Task<QVariantList> searchCachedList(AppHost& host, QString boxName, QString key, QString filter,
                                           bool pharmacies);
