/*
 * Ties each test class to the "type" string its JSON files use.
 */
#include "TestTypes.h"

namespace Slurp::Test {
SLURP_COMPONENT(TestEdible, "TestEdible");
SLURP_COMPONENT(TestSpawner, "TestSpawner");
SLURP_DATA_ASSET(TestLevelData, "TestLevelData");
SLURP_DATA_ASSET(TestBoosterData, "TestBoosterData");
}  // namespace Slurp::Test
