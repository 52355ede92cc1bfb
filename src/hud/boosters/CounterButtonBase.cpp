/*
 * Carries a booster from press to finish. Setup comes first: it loads the stock, settles on
 * locked, free or counted, and fetches the overlay and arrow panels that ActivateTimer later puts
 * away. OnButtonClick then opens the purchase pop-up or calls OnStartTimer and ActivateTimer;
 * Update runs the time down and calls OnFinishTimer. Pause, UnPause and TargetsCompleted arrive
 * over the level event bus and work on the same two flags, _timerIsActive and _wasActive.
 */
#include "hud/boosters/CounterButtonBase.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/LevelLink.h"
#include "gameplay/haptics/Haptics.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/ArrowPanel.h"
#include "screens/OverlayPanel.h"

namespace UI {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;
using Listener = Scripts::Events::Listener<>;
using Scripts::Events::BoosterEventBus;
using Scripts::Events::BoosterEventType;
using StockListener = Scripts::Events::Listener<const Scripts::Events::BoosterStock&>;

namespace {
PanelManager& Panels() { return Scripts::Core::ServiceLocator::GetService<PanelManager>(); }
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

void CounterButtonBase::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "counter", counter);
    Engine::Field(v, "counterPanel", counterPanel);
    Engine::Field(v, "freePanel", freePanel);
    Engine::Field(v, "icon", icon);
    Engine::Field(v, "locker", locker);
    Engine::Field(v, "requiredLevelText", requiredLevelText);
    Engine::Field(v, "fillBg", fillBg);
    Engine::Field(v, "timerFill", timerFill);
    Engine::Field(v, "boosterData", boosterData);
    Engine::Field(v, "clickSound", clickSound);
    Engine::Field(v, "useSound", useSound);
}

// Bus subscriptions last from here to OnDestroy, while the click listener follows enable and
// disable, so stock changes and pauses are not tied to the button being enabled.
void CounterButtonBase::Awake() {
    _button = Engine::Ref<Engine::Button>(GetComponent<Engine::Button>());
    BoosterEventBus::Subscribe(BoosterEventType::BoostersChanged, StockListener(this, &CounterButtonBase::BoostersChanged));
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, Listener(this, &CounterButtonBase::Pause));
    LevelEventBus::Subscribe(LevelEventType::PauseFinished, Listener(this, &CounterButtonBase::UnPause));
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, Listener(this, &CounterButtonBase::TargetsCompleted));
    _subscribed = true;
}

// Each Listener built here must name the same object and method as its twin in Awake; a
// subscription added there needs its counterpart here.
void CounterButtonBase::OnDestroy() {
    if (!_subscribed) return;
    BoosterEventBus::Unsubscribe(BoosterEventType::BoostersChanged, StockListener(this, &CounterButtonBase::BoostersChanged));
    LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, Listener(this, &CounterButtonBase::Pause));
    LevelEventBus::Unsubscribe(LevelEventType::PauseFinished, Listener(this, &CounterButtonBase::UnPause));
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, Listener(this, &CounterButtonBase::TargetsCompleted));
    _subscribed = false;
}

void CounterButtonBase::OnEnable() {
    Refresh();
    // _listening prevents a second registration, which would make one press run OnButtonClick
    // twice.
    if (_button && !_listening) {
        _button->onClick.AddListener(this, &CounterButtonBase::OnButtonClick);
        _listening = true;
    }
}

void CounterButtonBase::OnDisable() {
    if (_button && _listening) _button->onClick.RemoveListener(this, &CounterButtonBase::OnButtonClick);
    _listening = false;
}

std::string CounterButtonBase::Key() const { return boosterData ? Data::BoosterName(boosterData->Type()) : std::string(); }

int CounterButtonBase::CurrentLevel() { return Gameplay::LevelLink::LevelNumber(); }

// A stock below 0 in the save (written by hand or by an older build) counts as none.
int CounterButtonBase::LoadStock(const std::string& key) {
    // A saved -3 is used as 0, but the save itself is not rewritten here.
    int stock = Engine::SaveStore::Load(key, 0);
    if (stock >= 0) return stock;
    Engine::Log::Warning("Booster stock \"" + key + "\" is " + std::to_string(stock) + " in the save; using 0.");
    return 0;
}

// With a required level of 5, level 4 is locked, level 5 is the free offer and level 6 shows the
// counter. Only the free offer returns true.
bool CounterButtonBase::Setup() {
    _overlay = Engine::Ref<Panels::OverlayPanel>(Panels().GetPanel<Panels::OverlayPanel>());
    _arrow = Engine::Ref<Panels::ArrowPanel>(Panels().GetPanel<Panels::ArrowPanel>());
    if (!boosterData) {
        // Setup can run again on the same button, so the error is logged once.
        if (!_warnedNoData)
            Engine::Log::Error("Booster button \"" + gameObject()->Name() + "\" has no booster data; it stays locked.");
        _warnedNoData = true;
        _count = 0;
        _free = false;
        // Being locked also makes OnButtonClick ignore presses.
        _locked = true;
        ShowFor(true, false);
        if (requiredLevelText) requiredLevelText->SetText("");
        return false;
    }
    _count = LoadStock(Key());
    const int level = CurrentLevel();
    _free = level == boosterData->RequiredLevel();
    _locked = level < boosterData->RequiredLevel();
    ShowFor(_locked, _free);
    if (_locked) {
        if (requiredLevelText) requiredLevelText->SetKey("booster.lv", {static_cast<long long>(boosterData->RequiredLevel())});
        Refresh();
        return false;
    }
    if (_free) {
        ShowArrow();
        SetupOverlay();
        Refresh();
        return true;
    }
    Refresh();
    return false;
}

// Exactly one of counter, free badge and lock is chosen; locked wins if both arguments are true.
void CounterButtonBase::ShowFor(bool locked, bool free) {
    SetActive(counterPanel, !locked && !free);
    SetActive(freePanel, !locked && free);
    SetActive(icon, !locked);
    SetActive(locker, locked);
    if (requiredLevelText) requiredLevelText->gameObject()->SetActive(locked);
}

void CounterButtonBase::ShowArrow() {
    Panels::ArrowPanel* arrow = _arrow.Get();
    if (!arrow) return;
    arrow->transform()->SetParent(transform(), false);
    // A rectangle places itself from its anchors: centre it on the button, then lift it.
    if (auto* rt = arrow->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchors(Engine::Vector2(0.5f), Engine::Vector2(0.5f));
        rt->SetAnchoredPosition(Engine::Vector2(0.0f, ArrowHeight));
    } else {
        arrow->transform()->SetLocalPosition(Engine::Vector3(0.0f, ArrowHeight, 0.0f));
    }
    arrow->Open();
}

// The dim goes just below this button among its siblings, so it covers everything of the
// strip (and, being larger than the screen, the level) except the button itself.
void CounterButtonBase::SetupOverlay() {
    Panels::OverlayPanel* overlay = _overlay.Get();
    Engine::Transform* parent = transform()->Parent();
    if (!overlay || !parent) return;
    overlay->transform()->SetParent(parent, false);
    // Order matters: the button goes last first, and the dim's index is then derived from it. With
    // six siblings, dim included, the button lands at 5 and the dim at 4.
    transform()->SetAsLastSibling();
    overlay->transform()->SetSiblingIndex(std::max(0, transform()->GetSiblingIndex() - 1));
    overlay->Open();
}

void CounterButtonBase::Refresh() {
    if (counter) counter->SetText(_count <= 0 ? std::string("+") : std::to_string(_count));
}

void CounterButtonBase::OnButtonClick() {
    if (_paused || _locked || !boosterData) return;  // a pop-up or the settings are over the level
    PressFeedback();
    // Checked before the running timer: if a use spent the last booster, a press during that use
    // opens the purchase pop-up, whereas with stock left it does nothing more than the press
    // feedback.
    if (!_free && _count <= 0) {
        if (auto* buy = Panels().GetPanel<BuyBonusPanel>()) buy->Open(boosterData->Type());
        return;
    }
    if (_timerIsActive) return;
    // The start is announced before ActivateTimer changes anything, so at that moment the stock is
    // not yet reduced and TimerIsActive() is still false.
    OnStartTimer();
    ActivateTimer();
}

void CounterButtonBase::PressFeedback() {
    if (clickSound) Scripts::Core::AudioManager::I()->Play2DSound(clickSound);
    Gameplay::Haptics::PlayHaptic(Engine::HapticPreset::LightImpact, false);
}

void CounterButtonBase::ActivateTimer() {
    if (_free) {
        // The free use costs nothing and starts the countdown the level waited with. A free
        // Freeze starts it too: the frozen countdown then moves once the Freeze ends.
        if (auto* timer = Panels().GetPanel<TimerPanel>()) timer->Run();
        _free = false;
        SetActive(counterPanel, true);
        SetActive(freePanel, false);
    } else {
        // A use is paid for at its start: a stock of 3 becomes 2 and is saved under the booster's
        // name before the countdown begins.
        _count = std::max(0, _count - 1);
        Engine::SaveStore::Save(Key(), static_cast<int>(_count));
    }
    Refresh();
    // Must come before _timerIsActive is set below, because ResetTimer clears that flag.
    ResetTimer();
    SetActive(fillBg, true);
    if (Panels::OverlayPanel* overlay = _overlay.Get()) overlay->gameObject()->SetActive(false);
    if (Panels::ArrowPanel* arrow = _arrow.Get(); arrow && arrow->IsOpen()) arrow->Close();
    _timerIsActive = true;
    if (useSound) Scripts::Core::AudioManager::I()->Play2DSound(useSound);
    // A short squash of the whole button says "it started".
    if (_punch.IsActive()) _punch.Kill();
    // A punch killed halfway leaves the scale above 1, and the new one would then swing back to
    // that size. From 1 the two loops go to 1.15 and return in 0.24 seconds.
    transform()->SetLocalScale(Engine::Vector3(1.0f));
    _punch = Engine::DOScale(transform(), 1.15f, 0.12f).SetLoops(2, Engine::LoopType::Yoyo);
}

// Leaves the timer stopped but full, ready for the next use; without booster data the remaining
// time is 0.
void CounterButtonBase::ResetTimer() {
    _timerIsActive = false;
    if (timerFill) timerFill->SetFillAmount(1.0f);
    _timerRemaining = boosterData ? static_cast<float>(boosterData->TimerDuration()) : 0.0f;
}

// The finish comes one update after the time runs out: 0.01 s left minus a 0.016 s frame gives
// -0.006, the fill is clamped to 0, and the next call ends the use.
void CounterButtonBase::Update() {
    if (!_timerIsActive) return;
    if (_timerRemaining > 0.0f) {
        _timerRemaining = _timerRemaining - Engine::Time::DeltaTime();
        const float duration = boosterData ? static_cast<float>(boosterData->TimerDuration()) : 0.0f;
        if (timerFill) timerFill->SetFillAmount(duration > 0.0f ? std::max(0.0f, _timerRemaining / duration) : 0.0f);
        return;
    }
    SetActive(fillBg, false);
    // Runs before ResetTimer, so TimerIsActive() still reads true during the finish announcement
    // when it comes from here.
    OnFinishTimer();
    ResetTimer();
}

void CounterButtonBase::Pause() {
    if (_paused) return;  // pauses pair up: a second one must not overwrite the saved state
    _paused = true;
    // Only the flag is parked; _timerRemaining stays untouched, so a use paused with 4 seconds
    // left resumes with 4.
    _wasActive = _timerIsActive;
    _timerIsActive = false;
}

void CounterButtonBase::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (_wasActive) _timerIsActive = true;
    _wasActive = false;
}

void CounterButtonBase::TargetsCompleted() {
    // A paused use has _timerIsActive false but _wasActive true, and it must end here too.
    // Clearing _wasActive keeps a later UnPause from reviving it.
    if (!_timerIsActive && !_wasActive) return;
    _wasActive = false;
    SetActive(fillBg, false);
    OnFinishTimer();
    ResetTimer();
}

void CounterButtonBase::BoostersChanged(const Scripts::Events::BoosterStock& stock) {
    // The event carries the stock of whichever booster changed, so other keys are skipped. Only
    // the display copy is updated; nothing is saved here.
    if (!boosterData || stock.key != Key()) return;
    _count = std::max(0, stock.count);
    Refresh();
}

// The analytics name is passed in separately from Key(), so the two may differ, as they do for
// Enlarge. The level comes from the virtual CurrentLevel.
void CounterButtonBase::AnnounceStart(const char* analyticsType, LevelEventType event) {
    Engine::Analytics::Design("BoosterUsed", {{"Type", std::string(analyticsType)}, {"Level", CurrentLevel()}});
    LevelEventBus::Publish(event);
}

}  // namespace UI
