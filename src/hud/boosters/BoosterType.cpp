/*
 * Maps booster values to the names that serve as save keys and as the engine's enum names, so
 * renaming an entry also changes where its stock is looked up.
 */
#include "hud/boosters/BoosterType.h"

namespace Data {

namespace {
// Indexed by the enum's value, so the order must match BoosterType.
const char* const Names[BoosterTypeCount] = {"Enlarge", "Magnet", "Compass", "Freeze"};
}

std::string BoosterName(BoosterType type) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= BoosterTypeCount) return "Booster" + std::to_string(i);
    return Names[i];
}

std::string GrantKey(BoosterType type) { return BoosterName(type) + "-got"; }

}  // namespace Data

const Engine::EnumInfo* Engine::EnumTraits<Data::BoosterType>::Info() {
    static const int values[] = {0, 1, 2, 3};
    static const EnumInfo info{Data::Names, values, Data::BoosterTypeCount};
    return &info;
}
