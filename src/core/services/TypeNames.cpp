/*
 * Turns a std::type_info into readable text through the C++ ABI demangler; the simple form is cut
 * from the qualified one.
 */
#include "core/services/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace CoreTemplate::Scripts::Core {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as deleter. On failure the
    // raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(type.name());
}

std::string SimpleTypeName(const std::type_info& type) {
    std::string full = QualifiedTypeName(type);
    // The last "::" outside template brackets starts the simple name.
    int depth = 0;
    size_t start = 0;
    // `A::B<C::D>` gives start 3 and so `B<C::D>`; the inner `::` is at depth 1.
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace CoreTemplate::Scripts::Core
