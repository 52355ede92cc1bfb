/*
 * Polls two keys and turns a press into a click on a button, after asking the UI what lies on top
 * at that spot. Update leaves the checks to Reachable, and both find the button by the same
 * lookup.
 */
#include "screens/SubmitKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace Panels {

SLURP_COMPONENT(SubmitKey, "SubmitKey");

void SubmitKey::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "button", button);
    Engine::Field(v, "probe", probe);
}

void SubmitKey::Update() {
    if (!Engine::Input::GetKeyDown("space") && !Engine::Input::GetKeyDown("return")) return;
    if (!Reachable()) return;
    Engine::Button* b = button ? button.Get() : GetComponent<Engine::Button>();
    // Needs no null check: Reachable returned true, which it does only when this same lookup finds
    // a button.
    b->Click();
}

bool SubmitKey::Reachable() const {
    Engine::Button* b = button ? button.Get() : GetComponent<Engine::Button>();
    if (!b || !b->IsInteractable()) return false;
    const Engine::RectTransform* where = probe ? probe.Get() : b->GetComponent<Engine::RectTransform>();
    Engine::Runtime* rt = Engine::Runtime::Current();
    if (!where || !rt) return false;
    const Engine::UiRect r = where->WorldRect();
    Engine::UiSystem& ui = rt->GetSystem<Engine::UiSystem>();
    ui.UpdateCanvases();
    const Engine::Graphic* hit = ui.Raycast(Engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    // The hit may be a caption or icon inside the button, so its parents are climbed until the
    // button is met. A hit elsewhere, or none, runs out of parents and gives false.
    for (const Engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->Parent())
        if (t == b->transform()) return true;
    return false;
}

}  // namespace Panels
