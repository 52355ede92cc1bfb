#include "hud/player/PlayerPanel.h"

#include <cmath>
#include <string>

#include "hud/player/XpPopup.h"

namespace UI {

SLURP_COMPONENT(PlayerPanel, "PlayerPanel");

void PlayerPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "levelText", levelText);
    Engine::Field(v, "xpText", xpText);
    Engine::Field(v, "slider", slider);
    Engine::Field(v, "xpContainer", xpContainer);
}

void PlayerPanel::Setup() {
    _objectPool = CoreTemplate::Scripts::Core::ObjectPoolManager::I()->GetPool<XpPopup>("XpUi");
}

void PlayerPanel::UpdateLevel(int level) {
    if (levelText) levelText->SetText("LV." + std::to_string(level));
}

void PlayerPanel::UpdateXp(float currentXp, float targetXp, float xp) {
    if (xp > 0.0f) {
        if (XpPopup* popup = _objectPool.Get()) {
            if (xpContainer && popup->transform()->Parent() != xpContainer.Get())
                popup->transform()->SetParent(xpContainer.Get(), false);
            popup->PopUp(xp, _objectPool);
        }
    }
    // Whole numbers, fractions dropped toward zero.
    const long current = static_cast<long>(std::trunc(currentXp));
    const long target = static_cast<long>(std::trunc(targetXp));
    if (xpText) xpText->SetText(std::to_string(current) + "/" + std::to_string(target));
    UpdateSlider(currentXp / targetXp);
}

void PlayerPanel::UpdateSlider(float value) {
    if (slider) slider->SetValue(value);
}

}  // namespace UI
