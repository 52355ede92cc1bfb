/*
 * Plays one pooled number that rises and fades, either inside its container or over a world point.
 * PopUp and PopUpAt set the mode and the lane, then hand over to Play, which restarts the tweens
 * from zero. Both the rise tween and LateUpdate go through Place, which turns the shared _rise
 * into a position; the end of the fade gives the object back to the pool.
 */
#include "hud/player/XpPopup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace UI {

SLURP_COMPONENT(XpPopup, "XpPopup");

void XpPopup::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "text", text);
    Engine::Field(v, "flyEase", flyEase);
    Engine::Field(v, "fadeEase", fadeEase);
    Engine::Field(v, "duration", duration);
    Engine::Field(v, "yOffset", yOffset);
}

std::string XpPopup::FormatGain(float xp) {
    char buf[32];
    // Rounding first sends halves away from zero, as the panel does when it subtracts what was
    // shown: 2.5 gives "+3", where %.0f alone would normally give 2.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(static_cast<double>(xp)));
    return std::string("+") + buf;
}

void XpPopup::PopUp(float xp, Scripts::Core::Pool<XpPopup> pool, float x) {
    _anchor = nullptr;
    _anchored = false;
    _x = x;
    Play(xp, pool);
}

void XpPopup::PopUpAt(float xp, Scripts::Core::Pool<XpPopup> pool, Engine::Transform* anchor, float lift, float x) {
    _anchor = anchor;
    // Stays true after the anchor is destroyed, so Place keeps using _lastAnchor rather than
    // falling back to container coordinates.
    _anchored = anchor != nullptr;
    if (anchor) _lastAnchor = anchor->Position();
    _lift = lift;
    _x = x;
    Play(xp, pool);
}

void XpPopup::Play(float xp, Scripts::Core::Pool<XpPopup> pool) {
    if (!text) text = GetComponent<Engine::Label>();
    Engine::Transform* t = transform();
    // A reused pop-up may still own tweens from an earlier play; left running, they would fight
    // over scale and rise, and the old fade would release it early.
    Engine::Tweens::Kill(this);
    _rise = 0.0f;
    Place();
    if (!text) {
        Engine::Log::Error("XpPopup on " + gameObject()->Name() + " has no text label");
        pool.Release(this);
        return;
    }
    text->SetText(FormatGain(xp));
    text->SetAlpha(1.0f);
    // A quick pop in, then the steady rise: a steady rise keeps pop-ups that start apart apart.
    t->SetLocalScale(Engine::Vector3(0.6f, 0.6f, 1.0f));
    Engine::DOScale(t, Engine::Vector3(1.0f), 0.18f).SetEase(Engine::Ease::OutBack).SetTarget(this);
    Engine::Tweens::To(
        this, [this] { return _rise; },
        [this](float v) {
            _rise = v;
            Place();
        },
        yOffset, duration)
        .SetEase(flyEase);
    Engine::Ref<XpPopup> self(this);
    Engine::DOFade(text.Get(), 0.0f, duration).SetEase(fadeEase).SetTarget(this).OnComplete([self, pool]() mutable {
        if (self) pool.Release(self.Get());
    });
}

void XpPopup::LateUpdate() {
    if (_anchored) Place();
}

// In its container: local (lane, rise). Anchored: over the anchor's screen point, in screen
// pixels (the canvas's world space), the lane and the rise scaled with the canvas.
void XpPopup::Place() {
    Engine::Transform* t = transform();
    if (!_anchored) {
        t->SetLocalPosition(Engine::Vector3(_x, _rise, 0.0f));
        return;
    }
    if (_anchor) _lastAnchor = _anchor->Position();  // a gone anchor leaves the number where it was
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(_lastAnchor + Engine::Vector3(0.0f, _lift, 0.0f));
    if (screen.z <= 0.0f) return;  // behind the camera
    Engine::Transform* parent = t->Parent();
    // Canvas units to pixels: at a parent scale of 2, lane -36 lands 72 pixels to the left and a
    // rise of 100 lands 200 up.
    const float unit = parent && std::abs(parent->LossyScale().y) > 0.0f ? std::abs(parent->LossyScale().y) : 1.0f;
    t->SetPosition(Engine::Vector3(screen.x + _x * unit, screen.y + _rise * unit, 0.0f));
}

}  // namespace UI
