/*
 * Begin reads the start value once and draws a fixed row of offsets around it. Apply then only
 * blends between neighbours in that row, so Begin has to run first. Each direction after the first
 * comes from Stray, which bends the reverse of the previous one, and Amplitude scales it. The
 * first and last offsets stay zero, so the shake leaves from and returns to the start value.
 */
#include "engine/tween/internal/ShakePlugin.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::detail {

ShakePlugin::ShakePlugin(Getter getter, Setter setter, const ShakeSettings& settings, bool planar, RandomStream& random)
    : _get(std::move(getter)), _set(std::move(setter)), _settings(settings), _planar(planar), _random(&random) {}

void ShakePlugin::Begin(bool) {
    _start = _get();
    // A vibrato of 10 over 1.5 seconds gives 15 segments; the minimum of 2 leaves at least one
    // offset between the two zero ends.
    int n = std::max(2, static_cast<int>(std::lround(_settings.vibrato * _settings.duration)));
    float spread = std::clamp(_settings.randomness, 0.0f, 180.0f);
    if (_settings.mode == ShakeRandomness::Harmonic) spread *= 0.25f;
    _offsets.assign(static_cast<size_t>(n) + 1, Vector3(0.0f));
    Vector3 dir = RandomDirection();
    for (int i = 1; i < n; ++i) {
        if (i > 1) dir = Stray(-dir, spread);
        _offsets[static_cast<size_t>(i)] = dir * _settings.strength * Amplitude(i, n);
    }
}

void ShakePlugin::Apply(float e) {
    int n = static_cast<int>(_offsets.size()) - 1;
    float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
    // At e = 1 the index would be n, which has no neighbour after it; the cap gives i = n - 1 and
    // f = 1, landing on the final zero offset.
    int i = std::min(static_cast<int>(s), n - 1);
    float f = s - static_cast<float>(i);
    Vector3 p =
        _start + _offsets[static_cast<size_t>(i)] + (_offsets[static_cast<size_t>(i) + 1] - _offsets[static_cast<size_t>(i)]) * f;
    _set(_settings.snapping ? glm::round(p) : p);
}

float ShakePlugin::Amplitude(int i, int n) const {
    if (!_settings.fadeOut) return 1.0f;
    float t = static_cast<float>(i) / static_cast<float>(n);
    if (_settings.mode == ShakeRandomness::Harmonic) return 0.5f * (1.0f + std::cos(t * Mathf::PI));
    return 1.0f - t;
}

Vector3 ShakePlugin::RandomDirection() {
    if (_planar) {
        float a = _random->Range(0.0f, 2.0f * Mathf::PI);
        return {std::cos(a), std::sin(a), 0.0f};
    }
    // Uniform on the sphere: z uniform in -1..1, the angle around it uniform.
    float z = _random->Range(-1.0f, 1.0f);
    float a = _random->Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// `dir` turned by up to `maxDegrees` about a random axis square to it.
Vector3 ShakePlugin::Stray(const Vector3& dir, float maxDegrees) {
    float angle = _random->Range(-maxDegrees, maxDegrees);
    Vector3 axis = Vec3::Forward;
    if (!_planar) {
        axis = glm::cross(dir, RandomDirection());
        // A random direction almost parallel to dir gives a cross product too short to normalize,
        // so a fixed axis takes over.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, std::fabs(dir.y) < 0.9f ? Vec3::Up : Vec3::Right);
        axis = glm::normalize(axis);
    }
    return glm::normalize(Quat::AngleAxis(angle, axis) * dir);
}

}  // namespace Engine::detail
