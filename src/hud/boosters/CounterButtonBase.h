#pragma once
// Base of the four booster buttons of the boost panel. A button shows its booster's stock (or
// "+" when there is none), a lock with "Lv.N" below the booster's required level, and at
// exactly that level a free offer (badge, pointing arrow, dim behind it) that the countdown
// waits for. A press with stock starts a timed use: the radial fill runs down, the subclass
// announces start and finish on the level event bus. A press without stock opens the buy
// pop-up.
//
// Where the plain rules would misbehave the button is stricter: a press on the free offer
// always takes the free use (even with no stock), presses are ignored while locked or paused,
// the stock never drops below 0, and pauses pair up (a second pause keeps the first one's
// saved state; a resume clears it). A use still running when the targets are completed ends
// there and then.
#include <memory>
#include <string>

#include "core/events/EventTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "hud/boosters/BoosterData.h"
#include "hud/timer/BoostButton.h"

namespace Panels {
class ArrowPanel;
class OverlayPanel;
}  // namespace Panels

namespace UI {

class CounterButtonBase : public Engine::Behaviour, public BoostButton {
public:
    static constexpr float ArrowHeight = 175.0f;  // the free-offer arrow's height above the button

    // Authored.
    Engine::Ref<Engine::Label> counter;            // stock, or "+"
    Engine::Ref<Engine::GameObject> counterPanel;  // badge holding the counter
    Engine::Ref<Engine::GameObject> freePanel;     // "FREE" badge
    Engine::Ref<Engine::GameObject> icon;
    Engine::Ref<Engine::GameObject> locker;        // lock shown below the required level
    Engine::Ref<Engine::Label> requiredLevelText;  // "Lv.N" under the lock
    Engine::Ref<Engine::GameObject> fillBg;        // shown while a use runs
    Engine::Ref<Engine::Image> timerFill;          // radial: 1 at the start of a use, 0 at its end
    std::shared_ptr<const Data::BoosterData> boosterData;
    // Feel (optional): a tap on the button, and the start of a use.
    std::shared_ptr<Engine::AudioClip> clickSound;
    std::shared_ptr<Engine::AudioClip> useSound;

    CounterButtonBase() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Loads the stock and shows the lock, the free offer or the counter; true for a free offer.
    bool Setup() override;
    void OnButtonClick();
    // The stock's save key: the booster type's name.
    std::string Key() const;

    // A booster's stock changed: this button's own booster shows the stock handed over.
    void BoostersChanged(const Scripts::Events::BoosterStock& stock);
    // Level event handlers.
    void Pause();
    void UnPause();
    // The level is won: a running use ends now (the strip closes and would leave, say, the
    // frost of a Freeze over the celebration).
    void TargetsCompleted();

    void ActivateTimer();
    void ResetTimer();
    void Refresh();
    void ShowArrow();
    void SetupOverlay();

    // State, for the HUD's readers (tests, the bot).
    int Count() const { return _count; }
    bool IsFree() const { return _free; }
    bool IsLocked() const { return _locked; }
    bool IsPaused() const { return _paused; }
    bool TimerIsActive() const { return _timerIsActive; }
    float TimerRemaining() const { return _timerRemaining; }
    Data::BoosterType BoosterType() const { return boosterData ? boosterData->Type() : Data::BoosterType::Enlarge; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

protected:
    // Announces the start of a use (analytics, the subclass's flag, the start event).
    virtual void OnStartTimer() = 0;
    // Announces its end (the flag, the finish event).
    virtual void OnFinishTimer() = 0;
    // The level being played.
    virtual int CurrentLevel();

    // The subclasses' common announcement: "BoosterUsed" {"Type", "Level"}, then `event`.
    void AnnounceStart(const char* analyticsType, Scripts::Events::LevelEventType event);

private:
    void PressFeedback();
    void ShowFor(bool locked, bool free);
    static int LoadStock(const std::string& key);

    float _timerRemaining{};
    bool _timerIsActive{};
    int _count{};
    Engine::Ref<Engine::Button> _button{};
    bool _free{};
    bool _locked{};
    Engine::Ref<Panels::OverlayPanel> _overlay{};
    Engine::Ref<Panels::ArrowPanel> _arrow{};
    bool _wasActive{};
    bool _paused{};
    bool _subscribed{};
    bool _listening{};  // OnButtonClick is on the button's click list
    bool _warnedNoData{};
    Engine::Tween _punch{};
};

}  // namespace UI
