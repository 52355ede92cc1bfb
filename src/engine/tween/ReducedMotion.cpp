/*
 * Holds one process-wide flag and scales counts by it.
 */
#include "engine/tween/ReducedMotion.h"

#include <algorithm>

namespace Engine {

namespace {
bool _reduced = false;
}  // namespace

bool ReducedMotion::On() { return _reduced; }
void ReducedMotion::Set(bool on) { _reduced = on; }
// While on, 10 becomes 3 and 2 becomes 1.
int ReducedMotion::Scale(int count) { return _reduced && count > 0 ? std::max(1, count / 3) : count; }

}  // namespace Engine
