#pragma once
// The air of a level: the colour behind everything (the camera's clear colour) and a haze in
// the same colour that thickens with distance. The haze is measured in camera heights above
// the floor, so it sits as far out when the camera has pulled back for a grown slime as it
// does at the start, and the edge of the level's surroundings always melts into it.
// The camera still clears to `skyColor`, which cameras that draw no backdrop (the skin preview
// and other render textures) show.
// One on the root of a level template; it puts the defaults back when the level goes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Generation {

class LevelAmbience : public Engine::Behaviour {
public:
    // Authored.
    Engine::Color skyColor{0.50f, 0.83f, 0.94f, 1.0f};  // clear colour and haze colour
    float fogNear = 2.2f;                               // haze starts this many camera heights from the camera
    float fogFar = 6.0f;                                // and hides everything from this many on
    Engine::Color ambientSky{0.46f, 0.50f, 0.60f, 1.0f};
    Engine::Color ambientGround{0.30f, 0.28f, 0.28f, 1.0f};
    // With `gradient`, the air turns from `skyColor` at the horizon to `skyTop` looking up and
    // to `skyLow` looking down, in the haze and in the backdrop behind everything.
    bool gradient = false;
    Engine::Color skyTop{0.36f, 0.66f, 0.90f, 1.0f};
    Engine::Color skyLow{0.42f, 0.70f, 0.82f, 1.0f};

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Apply();
    bool _applied = false;
};

}  // namespace Generation
