/*
 * Keeps one clock, _timeRemaining, and derives the label, the three-part bar, the urgent ticks,
 * the stars and the end of the level from it. Setup fills it, Run lets it move, and Update lowers
 * it by the frame time until TimeOut publishes the result and opens the end screen. Level events
 * only set flags that Running() combines, so they can arrive in any order without disturbing the
 * time. Relaxed mode lets the same clock go below zero and changes only what is shown and whether
 * it can end the level.
 */
#include "hud/timer/TimerPanel.h"

#include <cmath>
#include <cstdio>

#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "core/settings/Comfort.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/LevelLink.h"
#include "screens/LevelCompletePanel.h"
#include "screens/LosePanel.h"
#include "screens/ScreenLinks.h"

namespace UI {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;
using Listener = Scripts::Events::Listener<>;
using Scripts::Events::PrefsEventBus;
using Scripts::Events::PrefsEventType;

void TimerPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "timerText", timerText);
    Engine::Field(v, "freeze", freeze);
    Engine::Field(v, "slider1", slider1);
    Engine::Field(v, "slider2", slider2);
    Engine::Field(v, "slider3", slider3);
    Engine::Field(v, "urgentSeconds", urgentSeconds);
    Engine::Field(v, "urgentColor", urgentColor);
    Engine::Field(v, "pulseTarget", pulseTarget);
    Engine::Field(v, "tickSound", tickSound);
    Engine::Field(v, "bonusCoins", bonusCoins);
    Engine::Field(v, "bonusCoinsText", bonusCoinsText);
}

void TimerPanel::Awake() {
    LevelEventBus::Subscribe(LevelEventType::FreezeStarted, Listener(this, &TimerPanel::Freeze));
    LevelEventBus::Subscribe(LevelEventType::FreezeFinished, Listener(this, &TimerPanel::UnFreeze));
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, Listener(this, &TimerPanel::Pause));
    LevelEventBus::Subscribe(LevelEventType::PauseFinished, Listener(this, &TimerPanel::UnPause));
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, Listener(this, &TimerPanel::TargetsCompleted));
    PrefsEventBus::Subscribe(PrefsEventType::OnComfortChanged, {this, &TimerPanel::OnComfortChanged});
    _subscribed = true;
    // Set up while still inactive (the spawner does that before the level starts): the mode
    // may have changed since.
    if (_relaxed != Scripts::Core::Comfort::IsRelaxedMode()) OnComfortChanged(0.0f);
    // Taken before any countdown frame can tint the label; ShowUrgency returns to this colour when
    // the urgent stretch ends.
    if (timerText) _normalColor = timerText->GetColor();
}

void TimerPanel::OnDestroy() {
    // Setup can run on a panel that never became active; Awake has then subscribed nothing.
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::FreezeStarted, Listener(this, &TimerPanel::Freeze));
    LevelEventBus::Unsubscribe(LevelEventType::FreezeFinished, Listener(this, &TimerPanel::UnFreeze));
    LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, Listener(this, &TimerPanel::Pause));
    LevelEventBus::Unsubscribe(LevelEventType::PauseFinished, Listener(this, &TimerPanel::UnPause));
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, Listener(this, &TimerPanel::TargetsCompleted));
    PrefsEventBus::Unsubscribe(PrefsEventType::OnComfortChanged, {this, &TimerPanel::OnComfortChanged});
}

// Relaxed mode can be switched from the pause screen: the level follows at once.
void TimerPanel::OnComfortChanged(float) {
    // The setting is read afresh and the event's value ignored, which is why Awake can pass 0.
    const bool relaxed = Scripts::Core::Comfort::IsRelaxedMode();
    if (relaxed == _relaxed) return;
    _relaxed = relaxed;
    ShowMode();
    // A level that went past its limit in relaxed mode is over once the countdown is back.
    if (!Relaxed() && Running() && _timeRemaining <= 0.0f) {
        // Cleared first so that Update cannot time out a second time. While paused, Running() is
        // false and this branch is skipped; the first Update after the pause then ends the level
        // instead.
        _started = false;
        TimeOut();
    }
}

// The bar is the countdown: relaxed mode has none.
void TimerPanel::ShowMode() {
    if (_bonusLevel) return;
    for (Engine::Slider* s : {slider1.Get(), slider2.Get(), slider3.Get()})
        if (s) s->gameObject()->SetActive(!Relaxed());
    ShowTime(_timeRemaining);
    // Zero lies outside the urgent range, so this call clears the flag and restores the normal
    // colour without a tick.
    if (Relaxed()) ShowUrgency(0.0f);
}

void TimerPanel::Setup(float duration, bool bonusLevel) {
    _bonusLevel = bonusLevel;
    // Both mode flags must be set before ShowTime, which asks Relaxed() whether to show time left
    // or time taken.
    _relaxed = Scripts::Core::Comfort::IsRelaxedMode();
    _duration = _timeRemaining = duration;
    ShowTime(duration);
    if (bonusCoins) bonusCoins->SetActive(bonusLevel);
    // No count has been shown yet: -1 makes ShowBonusCoins write the label even when the level
    // starts at 0 coins.
    _shownCoins = -1;
    if (bonusLevel) ShowBonusCoins();
    if (!_bonusLevel) {
        for (Engine::Slider* s : {slider1.Get(), slider2.Get(), slider3.Get()}) {
            if (!s) continue;
            // Each slider holds a third of the time in seconds, so UpdateBar can write seconds
            // straight into it.
            s->SetMaxValue(duration / 3.0f);
            s->SetValue(duration / 3.0f);
        }
        ShowMode();
    } else {
        for (Engine::Slider* s : {slider1.Get(), slider2.Get(), slider3.Get()})
            if (s) s->gameObject()->SetActive(false);
    }
}

// The limits lie just above two thirds and one third: with 60 of 90 seconds left the ratio is
// 0.6667, below 0.667, and gives 2 stars. A relaxed level past its limit has a negative ratio and
// gets 1.
int TimerPanel::StarsFor(float ratio) {
    if (ratio >= ThreeStarRatio) return 3;
    if (ratio >= TwoStarRatio) return 2;
    return 1;
}

int TimerPanel::Stars() const { return StarsFor(_timeRemaining / _duration); }

std::string TimerPanel::FormatTime(float t) {
    // Written as a negated test so that not-a-number also becomes zero.
    if (!(t > 0.0f)) t = 0.0f;
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    // Rounds down: 125.9 seconds reads 02:05, and the last fraction of a second already reads
    // 00:00.
    int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void TimerPanel::ShowTime(float t) {
    // With a limit of 90 and 70 left, relaxed mode shows 00:20; at 10 seconds past the limit it
    // shows 01:40.
    if (timerText) timerText->SetText(FormatTime(Relaxed() ? _duration - t : t));
}

// All three sliders are written on every call, so a long frame that jumps over a boundary leaves
// no part half drained. With 90 seconds and 40 elapsed, slider3 is 0, slider2 is 20 and slider1 is
// 30.
void TimerPanel::UpdateBar(float t) {
    const float third = _duration / 3.0f;
    const float elapsed = _duration - t;
    auto set = [](const Engine::Ref<Engine::Slider>& s, float value) {
        if (s) s->SetValue(value);
    };
    if (elapsed <= third) {
        set(slider3, third - elapsed);
        set(slider2, third);
        set(slider1, third);
    } else if (elapsed <= 2.0f * third) {
        set(slider3, 0.0f);
        set(slider2, 2.0f * third - elapsed);
        set(slider1, third);
    } else {
        set(slider3, 0.0f);
        set(slider2, 0.0f);
        set(slider1, 3.0f * third - elapsed);
    }
}

void TimerPanel::ShowBonusCoins() {
    const int coins = Gameplay::LevelLink::Coins();
    if (coins == _shownCoins) return;
    _shownCoins = coins;
    if (bonusCoinsText) bonusCoinsText->SetText(std::to_string(coins));
}

void TimerPanel::Update() {
    // Comes before the Running() test, so the coin row keeps up even while the clock stands.
    if (_bonusLevel) ShowBonusCoins();
    if (!Running()) return;
    _timeRemaining -= Engine::Time::DeltaTime();
    ShowTime(_timeRemaining);
    if (Relaxed()) return;  // no countdown: the level ends when its targets are done
    ShowUrgency(_timeRemaining);
    if (!_bonusLevel) UpdateBar(_timeRemaining);
    if (_timeRemaining > 0.0f) return;
    // Stops the clock before TimeOut, so the result is published once.
    _started = false;
    TimeOut();
}

void TimerPanel::TimeOut() {
    if (_bonusLevel) {
        LevelEventBus::Publish(LevelEventType::LevelCompleted);
        Panels::OpenEndScreen<Panels::LevelCompletePanel>("level-complete screen (UI/Screens/LevelCompletePanel.json)");
        Close();
    } else {
        // TargetPanel stops counting on LevelLost, so icons still in flight cannot complete the
        // level afterwards.
        LevelEventBus::Publish(LevelEventType::LevelLost);
        Panels::OpenEndScreen<Panels::LosePanel>("lose screen (UI/Screens/LosePanel.json)");
    }
}

void TimerPanel::ShowUrgency(float t) {
    // At zero this is false again, so the frame that ends the countdown also restores the colour.
    const bool urgent = t > 0.0f && t <= urgentSeconds;
    if (urgent != _urgent && timerText) timerText->SetColor(urgent ? urgentColor : _normalColor);
    _urgent = urgent;
    if (!urgent) return;
    // Rounding up gives one tick per second: 9.98 and 9.01 both give 10, and 9.0 gives 9. The last
    // ticked second is kept when relaxed mode is switched on and off, so the same second does not
    // tick twice.
    const int second = static_cast<int>(std::ceil(t));
    if (second == _lastTickSecond) return;
    _lastTickSecond = second;
    Tick();
}

void TimerPanel::Tick() {
    ++_ticks;
    if (pulseTarget) {
        // The running pulse is stopped and the scale reset to 1, so each pulse starts from the
        // resting size. Up and back take 0.24 seconds.
        _pulse.Kill();
        pulseTarget->SetLocalScale(Engine::Vector3(1.0f));
        _pulse = Engine::DOScale(pulseTarget.Get(), Engine::Vector3(1.18f, 1.18f, 1.0f), 0.12f)
                     .SetEase(Engine::Ease::OutQuad)
                     .SetLoops(2, Engine::LoopType::Yoyo)
                     .SetTarget(pulseTarget.Get());
    }
    if (tickSound) Scripts::Core::AudioManager::I()->Play2DSound(tickSound);
}

void TimerPanel::TargetsCompleted() {
    // Nothing here clears this flag, so even a later Run() cannot restart the clock.
    // _timeRemaining stays as it was, and Stars() rates the time left at this moment.
    _levelEnded = true;
    _started = false;
}

void TimerPanel::Freeze() {
    _frozen = true;
    if (freeze) freeze->SetActive(true);
}

void TimerPanel::UnFreeze() {
    _frozen = false;
    if (freeze) freeze->SetActive(false);
}

// A flag, not a counter: one PauseFinished ends the pause however many PauseStarted came before
// it.
void TimerPanel::Pause() { _paused = true; }

void TimerPanel::UnPause() { _paused = false; }

}  // namespace UI

SLURP_COMPONENT(UI::TimerPanel, "TimerPanel");
