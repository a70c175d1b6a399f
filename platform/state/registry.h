#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// The scope a registration belongs to: the route being built, or 0 for the whole run.
using ScopeId = quint64;
inline constexpr ScopeId kPermanentScope = 0;

// Objects registered by type, one per type. Registering a type that is already registered returns
// the registered instance and builds nothing. An object registered while a scope is current (a page
// being built) is released with that scope; everything else lives until the registry goes.
class Registry : public QObject {
  Q_OBJECT
 public:
  explicit Registry(QObject* parent = nullptr);
  ~Registry() override;

  template <class T, class Make>
  T* put(Make&& make) {
    if (T* found = find<T>()) return found;
    T* made = takeRaw(make());
    return static_cast<T*>(insert(typeid(T), made));
  }

  // Registers an object built elsewhere. When the type is already registered the registered one is
  // returned and `object` stays the caller's.
  template <class T>
  T* adopt(T* object) {
    if (T* found = find<T>()) return found;
    return static_cast<T*>(insert(typeid(T), object));
  }

  template <class T>
  T* find() const {
    return static_cast<T*>(lookup(typeid(T)));
  }

  template <class T>
  bool isRegistered() const {
    return lookup(typeid(T)) != nullptr;
  }

  // Releases one type at once, whatever its scope.
  template <class T>
  void remove() {
    release(typeid(T));
  }

  ScopeId currentScope() const { return m_currentScope; }
  // Makes `scope` current until the returned guard goes; page builders run inside one.
  class ScopeGuard {
   public:
    ScopeGuard(Registry& registry, ScopeId scope)
        : m_registry(registry), m_previous(registry.m_currentScope) {
      registry.m_currentScope = scope;
    }
    ~ScopeGuard() { m_registry.m_currentScope = m_previous; }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

   private:
    Registry& m_registry;
    ScopeId m_previous;
  };

  // Releases (onClose, then delete) every object registered in `scope`, newest first.
  void releaseScope(ScopeId scope);
  int count() const { return int(m_entries.size()); }

 private:
  struct Entry {
    std::type_index type;
    QObject* object;
    ScopeId scope;
  };

  template <class P>
  static auto takeRaw(P&& made) {
    if constexpr (requires { made.release(); })
      return made.release();
    else
      return made;
  }

  QObject* insert(std::type_index type, QObject* object);
  QObject* lookup(std::type_index type) const;
  void release(std::type_index type);
  void dispose(const Entry& entry, bool later);

  std::vector<Entry> m_entries;  // registration order
  ScopeId m_currentScope = kPermanentScope;
};

}  // namespace platform
