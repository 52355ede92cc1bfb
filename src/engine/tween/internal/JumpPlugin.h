#pragma once
// Moves a position to an end point in `jumps` hops: the straight path from start to end,
// lifted along +Y by a parabola per hop that peaks `power` units above that path halfway
// through each hop. The last hop lands exactly on the end point.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenPlugin.h"

namespace Engine::detail {

class JumpPlugin final : public TweenPlugin {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;
    JumpPlugin(Getter getter, Setter setter, const Vector3& endValue, float power, int jumps, bool snapping)
        : _get(std::move(getter)),
          _set(std::move(setter)),
          _end(endValue),
          _power(power),
          _jumps(jumps < 1 ? 1 : jumps),
          _snapping(snapping) {}

    void Begin(bool relative) override {
        _start = _get();
        if (relative) _end += _start;
    }
    void Apply(float e) override {
        Vector3 p = _start * (1.0f - e) + _end * e;  // exactly the end point at e = 1
        p.y += _power * Hop(e);
        _set(_snapping ? glm::round(p) : p);
    }
    void Advance() override {
        Vector3 change = _end - _start;
        _start = _end;
        _end += change;
    }

private:
    // 0 at the start and end of every hop, 1 at its middle.
    float Hop(float e) const {
        if (e <= 0.0f || e >= 1.0f) return 0.0f;
        float s = e * static_cast<float>(_jumps);
        float f = s - std::floor(s);
        return 4.0f * f * (1.0f - f);
    }

    Getter _get;
    Setter _set;
    Vector3 _start{0.0f};
    Vector3 _end;
    float _power;
    int _jumps;
    bool _snapping;
};

}  // namespace Engine::detail
