#pragma once
// On the slime's skin container: keeps the face turned to the camera and alive.
//
// The body under it turns with the steering; the container turns the worn skin back toward the
// camera, leaning a little toward the way the slime goes, so its eyes and mouth always read
// from the play camera. On the skin it finds the face by name ("EyeLeft", "EyeRight": groups
// of white, pupil and shine; "Smile": the mouth) under the skin's "Body":
//   - the eyes blink now and then (at a random pace of their own that leaves the game's random
//     numbers alone),
//   - the mouth opens wide on each bite (Bite),
//   - while the slime strains against something too big the eyes squeeze shut and the mouth
//     clenches (Wince); the struggle's cue itself is the HUD's badge (StruggleCue),
//   - everything on the body rides its squash, so face and hat sink with a landing hop.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include "engine/render/SkinnedMeshRenderer.h"

namespace Gameplay {

class SlimeFace : public Engine::Behaviour {
public:
    // Authored.
    bool faceCamera = true;                     // turn the skin toward the main camera
    float leanDegrees = 30.0f;                  // how far it turns toward a sideways heading
    float turnSharpness = 10.0f;                // per second: how fast it follows
    Engine::Vector2 blinkInterval{2.2f, 4.8f};  // seconds between two blinks (min, max)
    float blinkSeconds = 0.14f;                 // eyes shut and open again
    float biteSeconds = 0.28f;                  // mouth open and closed again
    float biteOpen = 2.6f;                      // mouth height at the widest, times its rest
    float winceSeconds = 0.8f;                  // held after the last strain

    void VisitFields(Engine::FieldVisitor& v) override;
    void LateUpdate() override;

    void Bite();
    void Wince();

    // Shown state, 0..1, for tests: eyes shut, mouth open, wince.
    float EyesShut() const { return _shut; }
    float MouthOpen() const { return _open; }
    float Wincing() const { return _wince; }
    bool HasFace() const { return _eyes[0] >= 0 || _smile >= 0; }

private:
    struct Part {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 position;  // at rest, local
        Engine::Vector3 scale;
        Engine::Quaternion rotation;
    };
    void Attach();
    void Turn(float dt);
    void Animate(float dt);

    Engine::Ref<Engine::Transform> _skin;  // the skin root the parts below belong to
    Engine::Ref<Engine::SkinnedMeshRenderer> _body;
    std::vector<Part> _parts;  // every child of the body (the squash moves them)
    int _eyes[2] = {-1, -1};   // indices into _parts
    int _smile = -1;
    float _lean = 0.0f;       // degrees, smoothed
    float _blinkIn = 1.5f;    // seconds to the next blink
    float _blinkAge = 1e9f;   // seconds since the blink began
    float _biteAge = 1e9f;
    float _winceLeft = 0.0f;  // seconds
    float _shut = 0.0f, _open = 0.0f, _wince = 0.0f;
    Engine::RandomStream _random{0x5EEDu};
};

}  // namespace Gameplay
