#include "platform/state/registry.h"

#include "platform/state/controller.h"
#include "platform/state/registration_scope.h"

#include <QTimer>

#include <algorithm>

namespace platform {

namespace {
// Kept on the object itself, so that the page an object belongs to can be told from the object.
constexpr char kScopeProperty[] = "velmoraRegistrationScope";
}  // namespace

ScopeId registrationScope(const QObject* object) {
  return object ? object->property(kScopeProperty).value<ScopeId>() : kPermanentScope;
}

Registry::Registry(QObject* parent) : QObject(parent) {}

Registry::~Registry() {
  while (!m_entries.empty()) {
    const Entry entry = m_entries.back();
    m_entries.pop_back();
    dispose(entry, /*later=*/false);
  }
}

QObject* Registry::insert(std::type_index type, QObject* object) {
  Q_ASSERT(object);
  if (object->parent() == nullptr) object->setParent(this);
  m_entries.push_back({type, object, m_currentScope});
  object->setProperty(kScopeProperty, QVariant::fromValue<ScopeId>(m_currentScope));
  if (auto* controller = qobject_cast<Controller*>(object)) {
    controller->onInit();
    QPointer<Controller> guard(controller);
    QTimer::singleShot(0, controller, [guard] {
      if (guard) guard->onReady();
    });
  }
  return object;
}

QObject* Registry::lookup(std::type_index type) const {
  for (const Entry& entry : m_entries)
    if (entry.type == type) return entry.object;
  return nullptr;
}

void Registry::release(std::type_index type) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.type == type; });
  if (it == m_entries.end()) return;
  const Entry entry = *it;
  m_entries.erase(it);
  dispose(entry, /*later=*/true);
}

void Registry::releaseScope(ScopeId scope) {
  if (scope == kPermanentScope) return;
  // Newest first, and one at a time: onClose may register or release other objects.
  for (;;) {
    auto it =
        std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry& e) { return e.scope == scope; });
    if (it == m_entries.rend()) return;
    const Entry entry = *it;
    m_entries.erase(std::next(it).base());
    dispose(entry, /*later=*/true);
  }
}

void Registry::dispose(const Entry& entry, bool later) {
  if (auto* controller = qobject_cast<Controller*>(entry.object)) controller->onClose();
  // A released object may be the one whose call led here (a controller leaving its own page), so it
  // is deleted on a later turn; it is unregistered at once.
  if (later)
    entry.object->deleteLater();
  else
    delete entry.object;
}

}  // namespace platform
