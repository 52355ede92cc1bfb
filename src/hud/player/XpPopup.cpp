#include "hud/player/XpPopup.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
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
    // Shortest round-trip text of a float, as the general number format gives it.
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(xp));
        if (std::strtof(buf, nullptr) == xp) break;
    }
    return std::string("+") + buf;
}

void XpPopup::PopUp(float xp, CoreTemplate::Scripts::Core::Pool<XpPopup> pool) {
    if (!text) text = GetComponent<Engine::Label>();
    Engine::Transform* t = transform();
    t->SetLocalPosition(Engine::Vector3(0.0f));
    if (!text) {
        Engine::Log::Error("XpPopup on " + gameObject()->Name() + " has no text label");
        pool.Release(this);
        return;
    }
    text->SetText(FormatGain(xp));
    text->SetAlpha(1.0f);
    Engine::DOLocalMoveY(t, yOffset, duration).SetEase(flyEase);
    Engine::Ref<XpPopup> self(this);
    Engine::DOFade(text.Get(), 0.0f, duration).SetEase(fadeEase).OnComplete([self, pool]() mutable {
        if (self) pool.Release(self.Get());
    });
}

}  // namespace UI
