#pragma once
// How a camera blend runs: its length in seconds and the easing curve that maps the played share
// (0..1) to the share of the way covered (clamped to 0..1 by the blend).
#include "core/Scripts.h"
#include "engine/core/AnimationCurve.h"

namespace CoreTemplate::Scripts::Core {

class BlendSettings {
public:
    BlendSettings(float duration, Engine::AnimationCurve curve) : _duration(duration), _curve(std::move(curve)) {}

    float Duration() const { return _duration; }
    const Engine::AnimationCurve& Curve() const { return _curve; }

private:
    float _duration;
    Engine::AnimationCurve _curve;
};

}  // namespace CoreTemplate::Scripts::Core
