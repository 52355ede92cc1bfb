/*
 * Simulates particles on the CPU in world space, from emission to death. OnEnable() registers the
 * system with the RenderSystem and may start it; each Simulate() step then ages and moves live
 * particles, and while playing emits new ones from the rate and the bursts. All emission goes
 * through EmitOne(), which applies the particle cap. Play() resets the clock, the rate remainder
 * and the burst index that Simulate() advances, so these change together.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/ReducedMotion.h"

namespace Engine {

void ParticleSystem::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "duration", duration);
    Field(v, "looping", looping);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "startLifetime", startLifetime);
    Field(v, "lifetimeRandomness", lifetimeRandomness);
    Field(v, "startSpeed", startSpeed);
    Field(v, "speedRandomness", speedRandomness);
    Field(v, "startSize", startSize);
    Field(v, "sizeRandomness", sizeRandomness);
    Field(v, "startColor", startColor);
    Field(v, "endColor", endColor);
    Field(v, "endSize", endSize);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "bursts", bursts);
    Field(v, "direction", direction);
    Field(v, "spreadAngle", spreadAngle);
    Field(v, "shapeRadius", shapeRadius);
    Field(v, "maxParticles", maxParticles);
}

void ParticleSystem::OnEnable() {
    // Seeded from the instance id so that systems with the same settings do not all emit the same
    // pattern.
    _random.Seed(static_cast<uint32_t>(InstanceId() * 2654435761u + 1));
    if (auto* rs = RenderSystem::Current()) rs->Register(this);
    if (playOnAwake) {
        // Activation replays the effect from the start (pooled effects rely on it).
        _particles.clear();
        // Play() ignores a system that is already playing, so the flag is cleared first to force a
        // restart. Children are left to their own OnEnable().
        _playing = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    if (auto* rs = RenderSystem::Current()) rs->Unregister(this);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p._playing) return;
        p._playing = true;
        p._time = 0;
        p._rateAccumulator = 0;
        p._nextBurst = 0;
        // A negative cap is raised to 0 first, as the cast to size_t would turn it into a huge
        // reservation.
        p._particles.reserve(static_cast<size_t>(std::max(0, p.maxParticles)));
        // Simulate() walks the bursts with one advancing index, so they must be in time order.
        // This reorders the authored list itself; bursts with equal times keep their order.
        std::stable_sort(p.bursts.begin(), p.bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& p) {
        p._playing = false;
        if (clear) p._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || !_particles.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
        if (p->_playing || !p->_particles.empty()) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap new particles are dropped, not queued, and live ones are left alone.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Transform* t = transform();
    Vector3 scale = t->LossyScale();
    Particle p;
    // A direction within the spread cone around the local direction.
    Vector3 axis = Vec3::Normalized(direction);
    if (glm::length(axis) == 0) axis = Vec3::Up;
    float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap of
    // the sphere. With spreadAngle 90, cosMax is 0; a random value of 0.5 gives z = 0.5, which is
    // 60 degrees off the axis, and r = 0.866.
    float z = Mathf::LerpUnclamped(1.0f, cosMax, _random.Value());
    float phi = _random.Value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // The reference must not be parallel to the axis, or the cross product would be zero and could
    // not be normalised. A nearly vertical axis therefore uses Right.
    Vector3 ref = std::fabs(axis.y) < 0.99f ? Vec3::Up : Vec3::Right;
    Vector3 u = glm::normalize(glm::cross(ref, axis)), w = glm::cross(axis, u);
    Vector3 localDir = axis * z + u * (r * std::cos(phi)) + w * (r * std::sin(phi));
    Vector3 worldDir = Vec3::Normalized(t->TransformDirection(localDir));
    // Randomness only lowers the value: startSpeed 4 with speedRandomness 0.25 gives speeds from 3
    // to 4. Lifetime and size work the same way.
    float speed = startSpeed * (1.0f - speedRandomness * _random.Value());
    p.velocity = worldDir * speed;
    // The offset follows the particle's own direction, so particles start inside the cone they fly
    // along, not all around the object.
    Vector3 offset = shapeRadius > 0 ? localDir * (shapeRadius * _random.Value()) * scale : Vector3(0.0f);
    p.position = t->Position() + t->TransformDirection(offset);
    // The floor keeps age / lifetime in CurrentSize() and CurrentColor() from dividing by zero.
    p.lifetime = std::max(1e-3f, startLifetime * (1.0f - lifetimeRandomness * _random.Value()));
    // Billboards have one size, so an uneven scale is averaged: (1, 2, 3) gives 2.
    float sizeScale = (std::fabs(scale.x) + std::fabs(scale.y) + std::fabs(scale.z)) / 3.0f;
    p.size = startSize * (1.0f - sizeRandomness * _random.Value()) * sizeScale;
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; dead particles are swapped out (order does not matter for soft billboards).
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles.back();
            _particles.pop_back();
            // The index stays put so that the particle moved into this slot is also aged and moved
            // in this step.
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Checked after the loop above so that live particles play out once emission has stopped.
    // Particles emitted below start at age 0 and first move in the next step.
    if (!_playing) return;
    double cycle = std::max(1e-3f, duration);
    _time += dt;
    // The fraction carries over between frames: at 10 per second and steps of 0.016 s, each adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    _rateAccumulator += rateOverTime * dt;
    int n = static_cast<int>(_rateAccumulator);
    _rateAccumulator -= static_cast<float>(n);
    Emit(n);
    for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst)
        Emit(ReducedMotion::Scale(bursts[_nextBurst].count));
    if (_time >= cycle) {
        if (looping) {
            // Subtracting keeps the overshoot, so cycles do not drift: 1.01 s into a 1 s cycle
            // becomes 0.01.
            _time -= cycle;
            _nextBurst = 0;
            // Bursts at the very start of the next cycle fire now.
            for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst)
        Emit(ReducedMotion::Scale(bursts[_nextBurst].count));
        } else {
            _playing = false;
        }
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    float t = p.age / p.lifetime;
    return p.size * Mathf::LerpUnclamped(1.0f, endSize, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    float t = p.age / p.lifetime;
    // The end colour is a multiplier that starts from white: with end alpha 0, a particle at half
    // its life has half its start alpha.
    return p.color * Color::Lerp(Color(1, 1, 1, 1), endColor, t);
}

}  // namespace Engine

SLURP_COMPONENT(Engine::ParticleSystem, "ParticleSystem");
