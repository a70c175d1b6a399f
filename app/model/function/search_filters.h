#pragma once

#include <QString>
#include <QVariantMap>

// True when `text`, lower-cased, contains `query`, lower-cased; an empty query matches every text.
bool containsIgnoringCase(const QString& text, const QString& query);

// The filter of the cached user, drug-store and pharmacy lists: the text form of the entry's "name"
// contains the query; an empty query keeps every entry.
bool nameContainsFilter(const QVariantMap& entry, const QString& query);
