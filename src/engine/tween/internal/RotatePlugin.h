#pragma once
// Rotations by Euler angles (degrees) that are not the shortest way between two orientations:
// the full turn from the current angles to the given ones (beyond 360 degrees when asked), or
// the given angles added about the local or world axes. The shortest way is a
// ValuePlugin<Quaternion>.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenPlugin.h"

namespace Engine::detail {

enum class EulerPath {
    FullTurn,      // from the current Euler angles to the end angles, every degree of the difference
    AddLocalAxes,  // current rotation, then the angles about its own axes
    AddWorldAxes,  // the angles about the world axes, then the current rotation
};

class RotatePlugin final : public TweenPlugin {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;
    RotatePlugin(Getter getter, Setter setter, const Vector3& eulerDegrees, EulerPath path)
        : _get(std::move(getter)), _set(std::move(setter)), _angles(eulerDegrees), _path(path) {}

    void Begin(bool relative) override {
        _startRotation = _get();
        // Read as -180..180 so that a rotation a hair below 0 does not add a whole turn.
        Vector3 e = Quat::ToEuler(_startRotation);
        for (int i = 0; i < 3; ++i) e[i] = e[i] > 180.0f ? e[i] - 360.0f : e[i];
        _startAngles = e;
        if (_path == EulerPath::FullTurn && relative) _angles += _startAngles;
    }
    void Apply(float e) override {
        switch (_path) {
            case EulerPath::FullTurn: _set(Quat::Euler(_startAngles + (_angles - _startAngles) * e)); break;
            case EulerPath::AddLocalAxes: _set(_startRotation * Quat::Euler(_angles * e)); break;
            case EulerPath::AddWorldAxes: _set(Quat::Euler(_angles * e) * _startRotation); break;
        }
    }
    void Advance() override {
        if (_path == EulerPath::FullTurn) {
            Vector3 change = _angles - _startAngles;
            _startAngles = _angles;
            _angles += change;
        } else {
            _startRotation =
                _path == EulerPath::AddLocalAxes ? _startRotation * Quat::Euler(_angles) : Quat::Euler(_angles) * _startRotation;
        }
    }

private:
    Getter _get;
    Setter _set;
    Vector3 _angles;  // end angles (FullTurn) or the angles to add
    EulerPath _path;
    Quaternion _startRotation{1, 0, 0, 0};
    Vector3 _startAngles{0.0f};
};

}  // namespace Engine::detail
