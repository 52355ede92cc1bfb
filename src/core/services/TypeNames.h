#pragma once
// Readable C++ type names for messages: the namespace-qualified name
// ("Scripts::Core::Saves::NewSaveManager") and the simple name ("NewSaveManager").
#include <string>
#include <typeinfo>
#include "core/Scripts.h"

namespace CoreTemplate::Scripts::Core {

// Demangled name of a run-time type; the raw mangled name if demangling fails.
std::string QualifiedTypeName(const std::type_info& type);
// The qualified name without its namespaces (template arguments kept: "ValueView<int>").
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string QualifiedNameOf() {
    return QualifiedTypeName(typeid(T));
}
template <class T>
std::string SimpleNameOf() {
    return SimpleTypeName(typeid(T));
}

}  // namespace CoreTemplate::Scripts::Core
