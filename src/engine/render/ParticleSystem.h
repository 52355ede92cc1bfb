#pragma once
// CPU particles drawn as camera-facing soft round billboards. The RenderSystem advances every
// active system once per frame (scaled time) and draws all of them in one call.
//
// A system emits while playing: `rateOverTime` particles per second plus `bursts` at set times
// of each `duration` cycle; it stops by itself after one cycle unless `looping`. Each particle
// starts at the object (within `shapeRadius`), moves at `startSpeed` along `direction` (local,
// spread randomly within `spreadAngle` degrees), falls with `gravityModifier` times 9.81 m/s²,
// and lives `startLifetime` seconds while its size and colour go from start to end values.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace Engine {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    void VisitFields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "count", count);
    }
};

struct Particle {
    Vector3 position;             // world space
    Vector3 velocity;             // world units per second
    float age = 0, lifetime = 1;  // seconds
    float size = 1;               // start size, world units
    Color color;                  // start colour
};

class ParticleSystem : public Behaviour {
public:
    // Authored.
    float duration = 1;  // seconds per cycle
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;       // seconds
    float lifetimeRandomness = 0;  // 0..1: lifetime varies down to (1 - r) of it
    float startSpeed = 3;          // world units per second
    float speedRandomness = 0;     // 0..1
    float startSize = 0.3f;        // world units
    float sizeRandomness = 0;      // 0..1
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // multiplies the start colour at the end of life
    float endSize = 1;           // multiplies the start size at the end of life
    float gravityModifier = 0;
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    Vector3 direction{0, 1, 0};  // local space
    float spreadAngle = 25;      // degrees off `direction`, 0..180
    float shapeRadius = 0;       // world units (scaled by the object)
    int maxParticles = 1000;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Play(bool withChildren = true);
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Still emitting or still showing particles (children included when asked).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    double Time() const { return _time; }

    // One simulation step of `dt` seconds (the RenderSystem calls it each frame).
    void Simulate(float dt);
    // Size and colour of a particle now (start values taken over life).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    int registryIndex{-1};

    ParticleSystem() = default;

private:
    void EmitOne();
    template <class F>
    void ForTree(bool withChildren, F&& f);

    std::vector<Particle> _particles;
    RandomStream _random{1};
    bool _playing{};
    double _time{};  // seconds into the current cycle
    float _rateAccumulator{};
    size_t _nextBurst{};
};

}  // namespace Engine
