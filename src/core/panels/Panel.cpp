#include "core/panels/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::UI::Core::Panels {

SLURP_COMPONENT(Panel, "Panel");

void Panel::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "closeOutside", closeOutside);
    Engine::Field(v, "openAnimation", openAnimation);
    Engine::Field(v, "closeAnimation", closeAnimation);
    Engine::Field(v, "popup", popup);
}

void Panel::OnEnable() {
    if (closeOutside.Enabled() && closeOutside.Value()) closeOutside.Value()->onClick.AddListener(this, &Panel::Close);
}

void Panel::OnDisable() {
    if (closeOutside.Enabled() && closeOutside.Value()) closeOutside.Value()->onClick.RemoveListener(this, &Panel::Close);
}

bool Panel::IsOpen() const { return gameObject()->activeSelf(); }

void Panel::Open() {
    gameObject()->SetActive(true);
    // Without its clip (missing or unreadable: the player warned) the screen opens at once
    // rather than staying invisible.
    if (openAnimation.Enabled() && openAnimation.Value() && openAnimation.Value()->Play(OpenClip)) return;
    SetPopupAlpha(1);
}

void Panel::Close() {
    Engine::Ref<Panel> self(this);
    // Taken out before running: a hook that closes this panel again finds no hooks.
    std::vector<std::function<void()>> hooks = std::move(OnClose);
    OnClose.clear();
    for (auto& hook : hooks)
        if (hook) hook();
    if (!self) return;
    Engine::GameObject* go = gameObject();
    if (!go->IsAlive() || go->IsDestroyRequested()) return;  // going with its scene
    if (closeAnimation.Enabled() && closeAnimation.Value()) {
        // A closed (inactive) panel cannot run the clip routine; it simply stays closed.
        if (go->activeInHierarchy()) StartCoroutine(WaitForAnimation(closeAnimation.Value(), CloseClip));
        return;
    }
    SetPopupAlpha(0);
    go->SetActive(false);
}

Engine::Routine Panel::WaitForAnimation(Engine::Ref<Engine::ClipPlayer> animationToPlay, std::string animationName) {
    if (animationToPlay) animationToPlay->Play(animationName);
    while (animationToPlay && animationToPlay->IsPlaying() && animationToPlay->IsPlaying(animationName))
        co_await Engine::NextFrame();
    gameObject()->SetActive(false);
}

void Panel::SetPopupAlpha(float alpha) {
    if (popup) {
        popup->SetAlpha(alpha);
        return;
    }
    if (_warnedNoPopup) return;
    _warnedNoPopup = true;
    Engine::Log::Warning("Panel \"" + gameObject()->Name() + "\" has no popup canvas group to fade.");
}

}  // namespace CoreTemplate::Scripts::UI::Core::Panels
