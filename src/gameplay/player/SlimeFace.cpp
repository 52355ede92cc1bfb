/*
 * Animates the face of the worn skin by code, in a late pass each frame. Bite and Wince only set
 * timers; LateUpdate first notices a changed skin and records its parts at rest, then turns the
 * container, then turns the timers into poses. Each pose is computed from the recorded rest values
 * rather than from the last frame, so nothing drifts. A skin without the named parts is simply
 * left without those movements.
 */
#include "gameplay/player/SlimeFace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Gameplay {

SLURP_COMPONENT(SlimeFace, "SlimeFace");

namespace {
constexpr float Pi = 3.14159265f;
constexpr float WinceTilt = 18.0f;  // degrees each squeezed eye leans in
}  // namespace

void SlimeFace::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "faceCamera", faceCamera);
    Engine::Field(v, "leanDegrees", leanDegrees);
    Engine::Field(v, "turnSharpness", turnSharpness);
    Engine::Field(v, "blinkInterval", blinkInterval);
    Engine::Field(v, "blinkSeconds", blinkSeconds);
    Engine::Field(v, "biteSeconds", biteSeconds);
    Engine::Field(v, "biteOpen", biteOpen);
    Engine::Field(v, "winceSeconds", winceSeconds);
}

void SlimeFace::Bite() { _biteAge = 0.0f; }

void SlimeFace::Wince() { _winceLeft = winceSeconds; }

void SlimeFace::LateUpdate() {
    const float dt = Engine::Time::DeltaTime();
    // The last child counts as the worn skin; comparing it with the remembered one means the
    // search by name runs only when the skin changes.
    Engine::Transform* skin = transform()->ChildCount() > 0 ? transform()->GetChild(transform()->ChildCount() - 1) : nullptr;
    if (skin != _skin.Get()) {
        _skin = skin;
        Attach();
    }
    if (faceCamera) Turn(dt);
    Animate(dt);
}

// Remembers the worn skin's body parts at rest (a new skin brings new ones).
void SlimeFace::Attach() {
    // The indices point into `_parts`, so both are cleared together; an early return below then
    // leaves no index into an old skin.
    _parts.clear();
    _eyes[0] = _eyes[1] = _smile = -1;
    _body = nullptr;
    Engine::Transform* body = _skin ? _skin->Find("Body") : nullptr;
    if (!body) return;
    _body = body->GetComponent<Engine::SkinnedMeshRenderer>();
    _parts.reserve(static_cast<size_t>(body->ChildCount()));
    for (int i = 0; i < body->ChildCount(); ++i) {
        Engine::Transform* t = body->GetChild(i);
        _parts.push_back({t, t->LocalPosition(), t->LocalScale(), t->LocalRotation()});
    }
    for (int i = 0; i < static_cast<int>(_parts.size()); ++i) {
        const std::string& name = _parts[static_cast<size_t>(i)].transform->gameObject()->Name();
        if (name == "EyeLeft") _eyes[0] = i;
        else if (name == "EyeRight") _eyes[1] = i;
        else if (name == "Smile") _smile = i;
    }
}

// The skin looks at the camera, leaning toward a sideways heading (not at all when the slime
// goes straight toward or away from the camera, so it never flips round).
void SlimeFace::Turn(float dt) {
    Engine::Camera* camera = Engine::Camera::Main();
    Engine::Transform* parent = transform()->Parent();
    if (!camera || !parent) return;
    const Engine::Vector3 toCamera = -camera->transform()->Forward();
    if (toCamera.x * toCamera.x + toCamera.z * toCamera.z < 1e-6f) return;  // straight down: any way is fine
    const float faceYaw = std::atan2(toCamera.x, toCamera.z);
    const Engine::Vector3 heading = parent->Forward();
    const float headYaw = std::atan2(heading.x, heading.z);
    // The sine gives the full lean for a heading square to the camera, none for one straight
    // toward or away, and about 21 of 30 degrees at 45. It also needs no care where the angles
    // wrap.
    const float lean = leanDegrees * std::sin(headYaw - faceYaw);
    // Covers a share of the remaining way: a fifth for a 0.02 s frame at sharpness 10. The clamp
    // keeps a long frame from overshooting.
    _lean += (lean - _lean) * std::clamp(dt * turnSharpness, 0.0f, 1.0f);
    transform()->SetRotation(Engine::Quat::Euler(0.0f, faceYaw * 180.0f / Pi + _lean, 0.0f));
}

void SlimeFace::Animate(float dt) {
    _blinkIn -= dt;
    if (_blinkIn <= 0.0f) {
        _blinkAge = 0.0f;
        // The inner max keeps the range valid when the authored maximum lies below the minimum.
        _blinkIn = _random.Range(blinkInterval.x, std::max(blinkInterval.x, blinkInterval.y));
    }
    _blinkAge += dt;
    _biteAge += dt;
    _winceLeft -= dt;
    const float blink = std::max(blinkSeconds, 1e-3f);
    // A triangle over the blink: at 0.14 s long, the eyes are half shut at 0.035 s, fully shut at
    // 0.07 s and open again at the end.
    _shut = _blinkAge < blink ? 1.0f - std::abs(2.0f * _blinkAge / blink - 1.0f) : 0.0f;
    // Snaps open, closes a little slower.
    const float bite = std::max(biteSeconds, 1e-3f);
    const float b = _biteAge / bite;
    // Opens over the first 30% and closes over the rest: 0.084 s and 0.196 s of a 0.28 s bite.
    // Past the end it stays 0, which is why the huge starting age means a closed mouth.
    _open = b < 0.3f ? b / 0.3f : (b < 1.0f ? 1.0f - (b - 0.3f) / 0.7f : 0.0f);
    // Eases in and out at 8 per second, an eighth of a second for the full way; a new Wince before
    // the hold runs out just extends it.
    _wince = Engine::Mathf::MoveTowards(_wince, _winceLeft > 0.0f ? 1.0f : 0.0f, dt * 8.0f);

    // The body squashes and stretches (along the heading): the parts on it go along, as the
    // body's own surface does.
    if (_body) {
        if (Engine::Transform* parent = transform()->Parent())
            _body->deform.stretchDirection = _body->transform()->InverseTransformDirection(parent->Forward());
        for (Part& p : _parts)
            if (p.transform) p.transform->SetLocalPosition(_body->DeformPoint(p.position, Engine::Vector3(0.0f)));
    }
    for (int side = 0; side < 2; ++side) {
        if (_eyes[side] < 0) continue;
        Part* eye = &_parts[static_cast<size_t>(_eyes[side])];
        if (!eye->transform) continue;
        // Blink and wince multiply: a full wince alone leaves 28% of the eye's height. The floor
        // of 8% keeps a shut eye visible as a thin line.
        const float open = std::max(0.08f, (1.0f - _shut) * (1.0f - 0.72f * _wince));
        eye->transform->SetLocalScale(Engine::Vector3(eye->scale.x, eye->scale.y * open, eye->scale.z));
        const float tilt = (side == 0 ? -WinceTilt : WinceTilt) * _wince;
        eye->transform->SetLocalRotation(eye->rotation * Engine::Quat::Euler(0.0f, 0.0f, tilt));
    }
    if (_smile >= 0 && _parts[static_cast<size_t>(_smile)].transform) {
        const Part& smile = _parts[static_cast<size_t>(_smile)];
        // At rest both factors are 1. A full bite gives 2.6 times the height at 0.85 width, a full
        // wince 0.55 times the height at 1.3 width; together they give 1.43 and 1.15.
        const float tall = (1.0f + (biteOpen - 1.0f) * _open) * (1.0f - 0.45f * _wince);
        const float wide = 1.0f - 0.15f * _open + 0.3f * _wince;
        smile.transform->SetLocalScale(Engine::Vector3(smile.scale.x * wide, smile.scale.y * tall, smile.scale.z));
    }
}

}  // namespace Gameplay
