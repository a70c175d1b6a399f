#include "platform/state/overlay.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
// Few at a time (a dialog or two, a list): looked through on a key press or a pull, not per frame.
QList<QPointer<QWidget>>& overlays() {
  static QList<QPointer<QWidget>> list;
  return list;
}

// The widget and its ancestors, its window first.
QList<const QWidget*> lineage(const QWidget* widget) {
  QList<const QWidget*> chain;
  for (const QWidget* w = widget; w; w = w->parentWidget()) chain.prepend(w);
  return chain;
}

// Whether `overlay` is drawn over `widget`: below their nearest common ancestor, the branch that
// holds the overlay comes later among that ancestor's children (a raised widget moves to the end).
bool stackedAbove(const QWidget* overlay, const QWidget* widget) {
  const QList<const QWidget*> over = lineage(overlay);
  const QList<const QWidget*> under = lineage(widget);
  qsizetype shared = 0;
  while (shared < over.size() && shared < under.size() && over[shared] == under[shared]) ++shared;
  if (shared == 0) return false;            // different windows
  if (shared == over.size()) return false;  // the overlay holds the widget (a page in a dialog)
  if (shared == under.size()) return true;  // the overlay lies inside the widget itself
  const QObjectList& siblings = over[shared - 1]->children();
  return siblings.indexOf(const_cast<QWidget*>(over[shared])) >
         siblings.indexOf(const_cast<QWidget*>(under[shared]));
}
}  // namespace

void markAsOverlay(QWidget* widget) {
  QList<QPointer<QWidget>>& list = overlays();
  list.removeAll(nullptr);
  if (widget && !list.contains(widget)) list.append(widget);
}

bool liesAbove(const QWidget* over, const QWidget* widget) {
  return over && widget && over != widget && stackedAbove(over, widget);
}

bool isOverlaid(const QWidget* widget) {
  if (!widget) return false;
  for (const QPointer<QWidget>& overlay : std::as_const(overlays())) {
    if (!overlay || overlay == widget || !overlay->isVisible()) continue;
    if (stackedAbove(overlay, widget)) return true;
  }
  return false;
}

}  // namespace platform
