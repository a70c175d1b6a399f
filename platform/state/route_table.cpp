/*
 * Keeps routes in a list, with a map from normalised path to list position, and resolves a name by
 * looking up ever longer prefixes of its path in that map.
 */
#include "platform/state/route_table.h"

#include <QUrlQuery>

namespace platform {

namespace {
// "home//" becomes "/home"; a lone "/" is kept.
QString normalised(const QString& path) {
  QString p = path;
  if (!p.startsWith(u'/')) p.prepend(u'/');
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}
}  // namespace

void RouteTable::add(RouteDefinition route) {
  const QString key = normalised(route.path);
  if (m_byPath.contains(key)) {
    // Replaced in place, so the positions held in the map stay right.
    m_routes[m_byPath.value(key)] = std::move(route);
    return;
  }
  m_byPath.insert(key, int(m_routes.size()));
  m_routes.append(std::move(route));
}

// The result points into m_routes, so don't hold it across an add().
const RouteDefinition* RouteTable::resolve(const QString& name, QMap<QString, QString>* parameters) const {
  QString path = name;
  const qsizetype query = path.indexOf(u'?');
  if (query >= 0) {
    if (parameters) {
      const QUrlQuery items(path.mid(query + 1));
      for (const auto& [key, value] : items.queryItems(QUrl::FullyDecoded)) parameters->insert(key, value);
    }
    path.truncate(query);
  }
  const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
  const RouteDefinition* found = nullptr;
  QString prefix;
  for (const QString& piece : pieces) {
    prefix += u'/' + piece;
    const auto it = m_byPath.constFind(prefix);
    // A miss doesn't end the search: "/a/b/c" is found even when "/a/b" isn't registered.
    if (it != m_byPath.constEnd()) found = &m_routes[it.value()];
  }
  // Only an empty path reaches "/"; an unknown name gives null.
  if (pieces.isEmpty()) {
    const auto it = m_byPath.constFind(QStringLiteral("/"));
    if (it != m_byPath.constEnd()) found = &m_routes[it.value()];
  }
  return found;
}

QStringList RouteTable::paths() const {
  QStringList list;
  for (const RouteDefinition& route : m_routes) list << route.path;
  return list;
}

}  // namespace platform
