#pragma once
// An authored value that may be switched off (optional references of panels and labels).
// A default instance is off; writing Value switches it on. Test Enabled() before Value().
#include <utility>

#include "core/Scripts.h"
#include "engine/core/Fields.h"

namespace CoreTemplate::Scripts::Extensions {

template <class T>
struct Optional {
    bool enabled = false;
    T value{};

    Optional() = default;
    Optional(T initialValue) : enabled(true), value(std::move(initialValue)) {}

    bool Enabled() const { return enabled; }
    const T& Value() const { return value; }
    void SetValue(T v) {
        value = std::move(v);
        enabled = true;
    }

    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "enabled", enabled);
        Engine::Field(v, "value", value);
    }
};

}  // namespace CoreTemplate::Scripts::Extensions
