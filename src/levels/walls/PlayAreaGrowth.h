#pragma once
// On the root of a level template: the play floor (with its walls and frame) and everything
// around it grow with the slime, so that the table, mat or deck stays the subject of the frame
// while the camera pulls back. The floor grows once the camera's resting distance for the
// slime's level asks for more than its authored size: its width (edge to edge) is kept at
// `viewShare` times that distance, never beyond `maxGrowth` times its authored size (what the
// level allows) and never back (walls that closed in again could shut objects outside). Until
// the camera has pulled back that far, the floor keeps the size the level was laid out for.
//
// Growing keeps the floor's top at height 0 and its centre on the world origin; the
// surroundings scale about the origin in all three axes, so the room looks as it did from the
// start, only the slime and the items on the floor keep their size. Each step is tweened over
// the camera's own 1.25 seconds.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Generation {

class PlayAreaGrowth : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> floor;         // the floor object (WallSpawner's): walls and frame are its children
    Engine::Ref<Engine::Transform> surroundings;  // optional: the room, scaled about the origin with the floor
    float viewShare = 1.0f;                       // floor width per unit of camera distance (0: no growth)
    float maxGrowth = 1.0f;                       // the most the level allows, times the authored size (1: fixed)

    // The growth (times the authored size) the floor rests at for a slime of `slimeLevel`.
    float GrowthFor(int slimeLevel) const;
    float Growth() const { return _growth; }

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void Apply(float growth);

    static constexpr float StepSeconds = 1.25f;  // as the camera's move back
    Engine::Vector3 _floorScale{1.0f};
    Engine::Vector3 _surroundingsScale{1.0f};
    float _growth = 1.0f;   // applied now
    float _heading = 1.0f;  // where the running tween ends
    bool _ready = false;
    Engine::Tween _tween;
};

}  // namespace Generation
