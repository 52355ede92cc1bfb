/*
 * Skews a uniform draw with a power, then scales it to an integer.
 */
#include "core/extensions/Numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace CoreTemplate::Scripts::Extensions {

int Numbers::Random(int from, int to, float exp) {
    double r = Engine::Random::Value();
    double v = std::floor(std::pow(r, static_cast<double>(exp)) * (static_cast<double>(to) - from + 1) + from);
    // For 1 to 6, r = 1 yields 7, cut to 6.
    return std::min(static_cast<int>(v), std::max(from, to));
}

}  // namespace CoreTemplate::Scripts::Extensions
