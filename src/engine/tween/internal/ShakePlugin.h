#pragma once
// Shakes a position around the value it had when the shake began (see ShakeSettings.h). The
// offsets are drawn once, when the shake begins, from the tween engine's own random stream;
// loops replay the same offsets.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/tween/internal/TweenPlugin.h"

namespace Engine::detail {

class ShakePlugin final : public TweenPlugin {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;
    // `planar`: directions stay in the XY plane (2D positions). `random` must outlive the plugin.
    ShakePlugin(Getter getter, Setter setter, const ShakeSettings& settings, bool planar, RandomStream& random);

    void Begin(bool relative) override;
    void Apply(float e) override;

    const std::vector<Vector3>& Offsets() const { return _offsets; }

private:
    Vector3 RandomDirection();
    Vector3 Stray(const Vector3& dir, float maxDegrees);
    float Amplitude(int i, int n) const;

    Getter _get;
    Setter _set;
    ShakeSettings _settings;
    bool _planar;
    RandomStream* _random;
    Vector3 _start{0.0f};
    std::vector<Vector3> _offsets;  // from _start; the first and the last are zero
};

}  // namespace Engine::detail
