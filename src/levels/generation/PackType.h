#pragma once
// The two item packs. A value's name is the pack's folder under "Items/" and "Icons/", so the
// names are content and must not change.
#include <string>

#include "engine/core/Fields.h"

namespace Generation {

enum class PackType : int32_t {
    Test = 0,
    Sushi = 1,
};

// "Test" or "Sushi"; an unknown value gives "Test" (the enum is closed, content names it).
std::string PackName(PackType pack);

}  // namespace Generation

template <>
struct Engine::EnumTraits<Generation::PackType> {
    static const EnumInfo* Info();
};
