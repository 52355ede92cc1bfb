#pragma once
// The engine's global random numbers (seedable; the runner seeds them from --seed).
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Integers: [min, max) (min when max <= min).
    static int Range(int min, int max);
    // Floats: [min, max], inclusive.
    static float Range(float min, float max);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

// A random generator object of its own (xoshiro128**), for systems that must not disturb
// the global sequence.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    float Value();  // [0, 1]
    int Range(int min, int max);
    float Range(float min, float max);

private:
    uint32_t _s[4];
};

}  // namespace Engine
