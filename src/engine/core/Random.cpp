/*
 * Produces pseudo-random numbers from four 32-bit words of state. The static functions share one
 * stream, the Runtime's own or a fallback seeded with 1 while no Runtime exists, so a draw by one
 * caller shifts what the next one gets. The shape functions redraw until a point fits and so use
 * up a varying count of numbers.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine {

static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void RandomStream::Seed(uint32_t seed) {
    // SplitMix32 to spread the seed over the state.
    uint32_t z = seed;
    for (auto& s : _s) {
        z += 0x9E3779B9u;
        uint32_t x = z;
        x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
        x = (x ^ (x >> 13)) * 0xC2B2AE35u;
        s = x ^ (x >> 16);
    }
    // With all four words at zero the generator would return 0 for ever.
    if (!(_s[0] | _s[1] | _s[2] | _s[3])) _s[0] = 1;
}

uint32_t RandomStream::NextU32() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
float RandomStream::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit because the span can exceed an int: -2000000000 to 2000000000 gives 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

static RandomStream& Global() {
    static RandomStream fallback(1);
    Runtime* rt = Runtime::Current();
    return rt ? rt->GlobalRandom() : fallback;
}

void Random::InitState(uint32_t seed) { Global().Seed(seed); }
float Random::Value() { return Global().Value(); }
int Random::Range(int min, int max) { return Global().Range(min, max); }
float Random::Range(float min, float max) { return Global().Range(min, max); }

Vector2 Random::InsideUnitCircle() {
    auto& g = Global();
    while (true) {
        Vector2 p{g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    auto& g = Global();
    while (true) {
        Vector3 p{g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f), g.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        Vector3 p = InsideUnitSphere();
        float m = glm::length(p);
        // Redraws points too near the centre to give a reliable direction.
        if (m > 1e-4f) return p / m;
    }
}

}  // namespace Engine
