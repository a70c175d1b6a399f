/*
 * Two substring filters for lists: the first ignores letter case, the second compares it exactly.
 */
#include "model/function/search_filters.h"

#include "model/class/json_text.h"

bool containsIgnoringCase(const QString& text, const QString& query) {
  return query.isEmpty() || text.contains(query, Qt::CaseInsensitive);
}

bool nameContainsFilter(const QVariantMap& entry, const QString& query) {
  return query.isEmpty() || textForm(entry.value(QStringLiteral("name"))).contains(query);
}
