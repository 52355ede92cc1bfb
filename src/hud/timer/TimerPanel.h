#pragma once
// The level's countdown: counts down every frame while running and while its panel is active,
// shows "mm:ss" and, on ordinary levels, a bar of three thirds that drain one after another.
// At zero an ordinary level is lost (LevelLost, lose screen); a bonus level is completed
// (LevelCompleted, level-complete screen). It moves only once started (Run), and never while
// paused or frozen: the end of a pause during a Freeze, or of a Freeze before the start, leaves
// it standing. Once the targets are completed it never runs out, so a level that is won cannot
// be lost. In the last `urgentSeconds` the time turns `urgentColor` and every whole second the
// pill pulses with a tick.
#include <memory>
#include <string>

#include "core/panels/Panel.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace UI {

class TimerPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Share of time left at or above which a level earns 3 (resp. 2) stars: the one home of the
    // star rule (the pay, which hands its stars to the completion screen, and the bot ask
    // Stars() or StarsFor()).
    static constexpr float ThreeStarRatio = 0.667f;
    static constexpr float TwoStarRatio = 0.334f;

    // Authored.
    Engine::Ref<Engine::Label> timerText;
    Engine::Ref<Engine::GameObject> freeze;  // frozen look, shown while Freeze runs
    Engine::Ref<Engine::Slider> slider1;     // first third (drains last)
    Engine::Ref<Engine::Slider> slider2;
    Engine::Ref<Engine::Slider> slider3;                   // last third (drains first)
    float urgentSeconds = 10.0f;                           // the last seconds that tick
    Engine::Color urgentColor{0.93f, 0.16f, 0.22f, 1.0f};  // of the time in those seconds
    Engine::Ref<Engine::Transform> pulseTarget;            // pulses on every tick (the time pill)
    std::shared_ptr<Engine::AudioClip> tickSound;
    // A bonus level pays the levels eaten: this row, shown only there, counts them as they come.
    Engine::Ref<Engine::GameObject> bonusCoins;
    Engine::Ref<Engine::Label> bonusCoinsText;

    TimerPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    std::string TimerText() const { return timerText ? timerText->Text() : std::string(); }
    float Duration() const { return _duration; }
    float TimeRemaining() const { return _timeRemaining; }
    // Started, not paused, not frozen and the targets not completed.
    bool Running() const { return _started && !_paused && !_frozen && !_levelEnded; }
    // Relaxed mode on an ordinary level: no countdown is shown and the level cannot be lost;
    // the clock still runs (the time taken decides stars and coins against the limit, as if
    // the countdown had run) and the label counts the time taken up instead.
    bool Relaxed() const { return _relaxed && !_bonusLevel; }
    bool Started() const { return _started; }
    // Set up with time on it but not yet run: the level waits for the free booster on offer.
    bool WaitingToStart() const { return !_started && !_levelEnded && _duration > 0.0f && _timeRemaining > 0.0f; }
    bool Paused() const { return _paused; }
    bool Frozen() const { return _frozen; }
    bool Urgent() const { return _urgent; }
    // Ticks played so far (one per whole second of the urgent stretch).
    int Ticks() const { return _ticks; }

    // Once per level, before it starts; the countdown is not running afterwards.
    void Setup(float duration, bool bonusLevel);
    // Stars for the current share of time left (1 when the duration is 0).
    int Stars() const;
    void Run() { _started = true; }
    void StopTimer() { _started = false; }

    // Level event handlers.
    void Freeze();
    void UnFreeze();
    void Pause();
    void UnPause();
    void TargetsCompleted();

    // 3, 2 or 1 for a share of time left; not-a-number (a zero duration) gives 1.
    static int StarsFor(float ratio);
    // "mm:ss" of t seconds; below zero shows 00:00.
    static std::string FormatTime(float seconds);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The coins shown in the bonus row (-1 before the first showing).
    int BonusCoinsShown() const { return _shownCoins; }

private:
    void ShowBonusCoins();
    void ShowTime(float t);
    void UpdateBar(float t);
    void TimeOut();
    void ShowUrgency(float t);
    void Tick();
    void OnComfortChanged(float value);
    void ShowMode();

    float _duration{};
    float _timeRemaining{};
    bool _started{};  // Run() was called and the time has not run out
    bool _paused{};   // between PauseStarted and PauseFinished
    bool _frozen{};   // between FreezeStarted and FreezeFinished
    bool _bonusLevel{};
    bool _subscribed{};
    bool _levelEnded{};  // targets completed: the countdown is over for good
    bool _urgent{};
    bool _relaxed = false;  // the player's relaxed-mode setting, followed while the level runs
    int _lastTickSecond{-1};
    int _ticks{};
    Engine::Color _normalColor{};
    Engine::Tween _pulse{};
    int _shownCoins = -1;  // the bonus row's count as shown
};

}  // namespace UI
