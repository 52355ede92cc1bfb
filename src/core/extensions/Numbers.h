#pragma once

#include "core/Scripts.h"
// Random integers with a bias, drawn from the engine's global random numbers.
namespace CoreTemplate::Scripts::Extensions {

class Numbers {
public:
    // floor(r^exp * (to - from + 1) + from), r uniform in [0, 1]: exp 1 is uniform over
    // from..to, exp > 1 favours `from`, exp < 1 favours `to`. The result never exceeds `to`
    // (r == 1 exactly would otherwise give to + 1).
    static int Random(int from, int to, float exp);
};

}  // namespace CoreTemplate::Scripts::Extensions
