#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace platform {

class PageContext;

enum class Transition { Default, HorizontalSlide, Fade };

// One named page: its path ("/home"), how to build its screen, and how it enters.
struct RouteDefinition {
  QString path;
  std::function<QWidget*(PageContext&)> build;
  Transition transition = Transition::Default;
  int durationMs = 300;
};

// The named pages of the application. A name is resolved by its path: split at "/", empty pieces
// dropped, the paths of its first piece, first two pieces and so on are looked up, and the deepest
// registered one decides. Paths match exactly and case-sensitively, with an optional trailing "/";
// so "DashbordView" reaches "/DashbordView". What follows "?" is handed over as parameters.
class RouteTable {
 public:
  void add(RouteDefinition route);
  const RouteDefinition* resolve(const QString& name, QMap<QString, QString>* parameters = nullptr) const;
  QStringList paths() const;
  int size() const { return int(m_routes.size()); }

 private:
  QList<RouteDefinition> m_routes;  // registration order
  QMap<QString, int> m_byPath;
};

}  // namespace platform
