#pragma once

#include "platform/state/registry.h"

class QObject;

namespace platform {

// The scope in which a Registry registered `object`: the page that was being built then (the
// router's entry of that page), or kPermanentScope for an object registered for the whole run, and
// for one never registered. It stays the same after the scope was released.
ScopeId registrationScope(const QObject* object);

}  // namespace platform
