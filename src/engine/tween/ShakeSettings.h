#pragma once
// How a position shake moves: it visits a row of random offsets from the start position, one
// after another in straight lines, and returns to the start position at its end.
#include "engine/core/Math.h"

namespace Engine {

enum class ShakeRandomness {
    Full,      // every new direction strays up to `randomness` degrees from the reverse of the last
    Harmonic,  // a steadier back and forth: a quarter of that stray, amplitudes fade smoothly
};

struct ShakeSettings {
    float duration = 1.0f;     // seconds
    Vector3 strength{1.0f};    // largest offset along each axis, in the value's units
    int vibrato = 10;          // offsets visited per second (at least 2 per shake)
    float randomness = 90.0f;  // degrees, 0..180
    bool snapping = false;     // round every written value to whole units
    bool fadeOut = true;       // offsets shrink to nothing towards the end
    ShakeRandomness mode = ShakeRandomness::Full;
};

}  // namespace Engine
