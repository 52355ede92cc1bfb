/*
 * Enlarges the play floor and its surroundings as the slime's level rises. Start records the
 * authored scales, Update asks GrowthFor for the size the current level needs and starts a tween
 * when that exceeds the last target, and the tween feeds each step to Apply.
 */
#include "levels/walls/PlayAreaGrowth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"
#include "levels/walls/WallSpawner.h"

namespace Generation {

void PlayAreaGrowth::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "floor", floor);
    Engine::Field(v, "surroundings", surroundings);
    Engine::Field(v, "viewShare", viewShare);
    Engine::Field(v, "maxGrowth", maxGrowth);
}

void PlayAreaGrowth::Start() {
    if (!floor) {
        Engine::Log::Warning("PlayAreaGrowth on \"" + Name() + "\" has no floor: the play area keeps its size.");
        return;
    }
    // Written as a negated test so that NaN is caught as well.
    if (!(maxGrowth >= 1.0f) || !std::isfinite(maxGrowth)) {
        Engine::Log::Warning("PlayAreaGrowth on \"" + Name() + "\": maxGrowth " + std::to_string(maxGrowth) +
                             " is not a size of 1 or more; the play area keeps its size.");
        maxGrowth = 1.0f;
    }
    // Apply multiplies these authored scales, never the current ones, so growth does not compound
    // from step to step.
    _floorScale = floor->LocalScale();
    if (surroundings) _surroundingsScale = surroundings->LocalScale();
    _ready = true;
}

// A floor 10 wide with viewShare 1 and a resting distance of 15 gives 1.5; a distance of 8 gives
// 0.8, which is raised to 1. Without a camera rig, share or width the authored size stands.
float PlayAreaGrowth::GrowthFor(int slimeLevel) const {
    const Gameplay::CameraFollow* rig = Gameplay::CameraFollow::Existing();
    const float width = WallSpawner::FloorWidth * std::max(_floorScale.x, _floorScale.z);  // world units
    if (!rig || !(viewShare > 0.0f) || !(width > 0.0f)) return 1.0f;
    const float distance = Engine::Vec3::Magnitude(rig->RestingOffset(std::max(1, slimeLevel), false, false));
    return std::clamp(viewShare * distance / width, 1.0f, maxGrowth);
}

void PlayAreaGrowth::Update() {
    if (!_ready || maxGrowth <= 1.0f) return;
    const Gameplay::Player* slime = Gameplay::Player::Existing();
    if (!slime) return;
    const float target = GrowthFor(slime->Level());
    // Compared with the running tween's end, not the current size; otherwise the tween would
    // restart every frame until it finished.
    if (target <= _heading + 1e-4f) return;  // never back: see the header
    _heading = target;
    // The new tween starts from the size reached so far, so there is no jump: stopped at 1.2 on
    // the way to 1.4, it goes on from 1.2 to the new target.
    if (_tween.IsActive()) _tween.Kill();
    _tween = Engine::Tweens::To(
                 this, [this] { return _growth; }, [this](float g) { Apply(g); }, target, StepSeconds)
                 .SetEase(Engine::Ease::OutQuad);
}

// The floor centred on the origin as the wall spawner leaves it, at the new size.
void PlayAreaGrowth::Apply(float growth) {
    _growth = growth;
    if (floor) {
        const Engine::Vector3 s = _floorScale * growth;
        floor->SetLocalScale(s);
        // The offset must follow the scale, or the floor would drift off centre as it grows: at
        // s.x = 4 it sits at x = -10, at 6 at -15.
        floor->SetPosition(Engine::Vector3(-2.5f * s.x, 0.0f, -2.5f * s.z));
    }
    if (surroundings) surroundings->SetLocalScale(_surroundingsScale * growth);
}

}  // namespace Generation

SLURP_COMPONENT(Generation::PlayAreaGrowth, "PlayAreaGrowth");
