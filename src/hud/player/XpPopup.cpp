/*
 * Formats an experience gain and plays it on a pooled label with scale, rise and fade tweens
 * running side by side. All of them target this component, so a reuse stops the leftovers of the
 * last play in one call. The end of the fade returns the object to its pool, and the rise shares
 * its duration.
 */
#include "hud/player/XpPopup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    // Rounding to tenths first makes the whole-number test exact: 3.04 becomes 30 and prints "+3",
    // 2.46 becomes 25 and prints "+2.5".
    const double tenths = std::round(static_cast<double>(xp) * 10.0);
    char buf[32];
    if (std::fmod(tenths, 10.0) == 0.0) std::snprintf(buf, sizeof buf, "%.0f", tenths / 10.0);
    else std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
    return std::string("+") + buf;
}

void XpPopup::PopUp(float xp, CoreTemplate::Scripts::Core::Pool<XpPopup> pool, float x) {
    if (!text) text = GetComponent<Engine::Label>();
    Engine::Transform* t = transform();
    Engine::Tweens::Kill(this);
    t->SetLocalPosition(Engine::Vector3(x, 0.0f, 0.0f));
    // Without a label there is no fade to trigger the release, so the object goes back to the pool
    // here.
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
    Engine::DOLocalMoveY(t, yOffset, duration).SetEase(flyEase).SetTarget(this);
    Engine::Ref<XpPopup> self(this);
    Engine::DOFade(text.Get(), 0.0f, duration).SetEase(fadeEase).SetTarget(this).OnComplete([self, pool]() mutable {
        if (self) pool.Release(self.Get());
    });
}

}  // namespace UI
