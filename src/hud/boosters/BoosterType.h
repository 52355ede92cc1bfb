#pragma once
// The four boosters. A value's name is its stock key in the save store ("Enlarge"), and with
// "-got" appended the key of its one-time free grant.
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"

namespace Data {

enum class BoosterType : int32_t {
    Enlarge = 0,
    Magnet = 1,
    Compass = 2,
    Freeze = 3,
};

inline constexpr int BoosterTypeCount = 4;

// "Enlarge", "Magnet", "Compass", "Freeze"; an unknown value gives "Booster<n>".
std::string BoosterName(BoosterType type);
// The save key of the free grant: BoosterName + "-got".
std::string GrantKey(BoosterType type);

}  // namespace Data

template <>
struct Engine::EnumTraits<Data::BoosterType> {
    static const EnumInfo* Info();
};
