#pragma once
// The HUD strip with the slime's level ("LV.{0}"), its experience ("{0}/{1}") and a progress
// bar, plus a rising "+N" for every gain. It shows only what the slime tells it.
//
// Pop-ups never pile into a smear: one starts at most every `popupInterval` seconds, gains that
// come sooner are added up into the next one, and they take turns between a few sideways
// lanes. A level up pops the badge and sends a ring out from it.
#include <vector>

#include "core/panels/Panel.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace UI {

class XpPopup;

class PlayerPanel : public Scripts::UI::Core::Panels::Panel {
public:
    Engine::Ref<Engine::Label> levelText;
    Engine::Ref<Engine::Label> xpText;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Transform> xpContainer;          // parent of the playing pop-ups
    Engine::Ref<Engine::Transform> badge;                // pops at a level up
    Engine::Ref<Engine::Image> levelUpRing;              // bursts out of the badge at a level up
    float popupInterval = 0.32f;                         // seconds between two pop-ups at the least
    std::vector<float> popupLanes{0.0f, -36.0f, 36.0f};  // x offsets the pop-ups take in turn, UI units
    float mouthLift = 0.6f;                              // pop-ups start this many slime heights over its mouth

    PlayerPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Takes the "XpUi" pop-up pool; called once by the slime at its creation.
    void Setup();
    // A level above the one shown before plays the level-up moment.
    void UpdateLevel(int level);
    // `xp` is the change just made: only a gain above 0 shows a pop-up.
    void UpdateXp(float currentXp, float targetXp, float xp);
    void UpdateSlider(float value);

    // Gain waiting for its pop-up (added up while the last one is too fresh).
    float PendingXp() const { return _pendingXp; }
    int LevelUps() const { return _levelUps; }

    void Update() override;

private:
    void FlushPopUp();
    void LevelUpMoment();

    Scripts::Core::Pool<XpPopup> _objectPool;
    float _pendingXp{};
    double _lastPopUpTime{-1e9};
    int _lane{};
    int _shownLevel{};
    int _levelUps{};
    Engine::Tween _badgeTween{};
    Engine::Sequence _ringTween{};
};

}  // namespace UI
