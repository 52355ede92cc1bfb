#pragma once
// The HUD strip with the slime's level ("LV.{0}"), its experience ("{0}/{1}") and a progress
// bar, plus a rising "+N" for every gain. It shows only what the slime tells it.
#include "core/panels/Panel.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace UI {

class XpPopup;

class PlayerPanel : public CoreTemplate::Scripts::UI::Core::Panels::Panel {
public:
    Engine::Ref<Engine::Label> levelText;
    Engine::Ref<Engine::Label> xpText;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Transform> xpContainer;  // parent of the playing pop-ups

    void VisitFields(Engine::FieldVisitor& v) override;

    // Takes the "XpUi" pop-up pool; called once by the slime at its creation.
    void Setup();
    void UpdateLevel(int level);
    // `xp` is the change just made: a pop-up plays only for a gain above 0.
    void UpdateXp(float currentXp, float targetXp, float xp);
    void UpdateSlider(float value);

private:
    CoreTemplate::Scripts::Core::Pool<XpPopup> _objectPool;
};

}  // namespace UI
