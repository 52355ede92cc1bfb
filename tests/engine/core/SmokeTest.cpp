/*
 * Steps one bare object through three frames as a minimal check.
 */
#include "support/TestEngine.h"
using namespace Slurp::Test;
TEST_F(EngineTest, Smoke) { Make("a"); Step(3); }
