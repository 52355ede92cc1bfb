#include "screens/LevelCompletePanel.h"

#include <cmath>
#include <cstdio>

#include "core/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"
#include "screens/CountingLabel.h"
#include "screens/GamePanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(LevelCompletePanel, "LevelCompletePanel");

void LevelCompletePanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "nextLevel", nextLevel);
    Engine::Field(v, "ribbonText", ribbonText);
    Engine::Field(v, "timerText", timerText);
    Engine::Field(v, "coinsText", coinsText);
    Engine::Field(v, "starsContainer", starsContainer);
    Engine::Field(v, "chestImage", chestImage);
    Engine::Field(v, "titleColorBonusLevel", titleColorBonusLevel);
    Engine::Field(v, "stars", stars);
    Engine::Field(v, "animationDuration", animationDuration);
    Engine::Field(v, "delayBetweenStars", delayBetweenStars);
    Engine::Field(v, "delayBeforeStarAnimation", delayBeforeStarAnimation);
    Engine::Field(v, "confetti", confetti);
    Engine::Field(v, "enlargedScale", enlargedScale);
    Engine::Field(v, "initialPosition", initialPosition);
    Engine::Field(v, "starSound", starSound);
    Engine::Field(v, "coinSound", coinSound);
}

int LevelCompletePanel::StarsFor(float timeRemaining, float duration) {
    float ratio = timeRemaining / duration;  // NaN for 0 / 0: both comparisons fail
    if (ratio >= 0.667f) return 3;
    if (ratio >= 0.334f) return 2;
    return 1;
}

std::string LevelCompletePanel::BonusRibbon(const Engine::Color& c) {
    auto byte = [](float channel) { return static_cast<unsigned>(static_cast<int>(channel * 255.0f) & 0xFF); };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string("<color=#") + hex + ">BONUS LEVEL COMPLETE</color>";
}

void LevelCompletePanel::OnEnable() {
    Panel::OnEnable();
    CoreTemplate::Scripts::Events::LevelEventBus::Subscribe(CoreTemplate::Scripts::Events::LevelEventType::LevelCompleted,
                                                           CoreTemplate::Scripts::Events::Listener<>(this, &LevelCompletePanel::CoinsPaid));
    SetPopupVisible(0);
    if (nextLevel) {
        if (_continueListener) nextLevel->onClick.RemoveListener(_continueListener);
        _continueListener = nextLevel->onClick.AddListener([] { Continue(); });
    }
    if (!ribbonText) return;
    auto* spawner = Gameplay::LevelSpawner::I();
    if (spawner->BonusLevel()) ribbonText->SetText(BonusRibbon(titleColorBonusLevel));
    else ribbonText->SetText("LEVEL " + std::to_string(spawner->DisplayLevelNumber()) + " COMPLETE");
}

void LevelCompletePanel::OnDisable() {
    Panel::OnDisable();
    CoreTemplate::Scripts::Events::LevelEventBus::Unsubscribe(CoreTemplate::Scripts::Events::LevelEventType::LevelCompleted,
                                                             CoreTemplate::Scripts::Events::Listener<>(this, &LevelCompletePanel::CoinsPaid));
    if (nextLevel && _continueListener) nextLevel->onClick.RemoveListener(_continueListener);
    _continueListener = 0;
}

void LevelCompletePanel::CoinsPaid() { _coinsShown = Gameplay::LevelSpawner::I()->Coins(); }

void LevelCompletePanel::Open() {
    // On a time-out the level was completed (and paid) just before the screen opened; after
    // the targets it is completed right after, and CoinsPaid updates this.
    _coinsShown = Gameplay::LevelSpawner::I()->Coins();
    gameObject()->SetActive(true);
    if (confetti) confetti->SetActive(true);
    Engine::Ref<LevelCompletePanel> self(this);
    Engine::Tweens::DelayedCall(RevealDelay, [self] {
        if (self) self->ShowContent();
    }).SetTarget(this);
}

void LevelCompletePanel::ShowContent() {
    if (openAnimation.Enabled() && openAnimation.Value()) openAnimation.Value()->Play(OpenClip);
    else SetPopupVisible(1);
    auto* timer = Screens().GetPanel<UI::TimerPanel>();
    float duration = timer ? timer->Duration() : 0.0f;
    float remaining = timer ? timer->TimeRemaining() : 0.0f;
    auto* spawner = Gameplay::LevelSpawner::I();
    if (coinsText) {
        // Counted up from 0 where the label can count, with its ticks; else shown at once.
        if (auto* counter = coinsText->GetComponent<UI::CountingLabel>()) {
            counter->Show(0);
            counter->CountTo(_coinsShown);
        } else {
            coinsText->SetText(std::to_string(_coinsShown));
        }
    }
    if (coinSound) CoreTemplate::Scripts::Core::AudioManager::I()->Play2DSound(coinSound);
    if (nextLevel) nextLevel->SetInteractable(false);
    if (spawner->BonusLevel()) {
        if (starsContainer) starsContainer->SetActive(false);
        if (timerText && timerText->transform()->Parent()) timerText->transform()->Parent()->gameObject()->SetActive(false);
        if (chestImage) chestImage->SetActive(true);
    } else {
        RunShowStars(StarsFor(remaining, duration));
        if (timerText && timer) timerText->SetText(timer->TimerText());
    }
    Engine::Ref<Engine::Button> button = nextLevel;
    Engine::Tweens::DelayedCall(ContinueLockSeconds, [button] {
        if (button) button->SetInteractable(true);
    }).SetTarget(this);
}

void LevelCompletePanel::RunShowStars(int count) { StartCoroutine(ShowStars(count)); }

Engine::Routine LevelCompletePanel::ShowStars(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Engine::WaitForSeconds(delayBetweenStars);
        co_await AnimateStar(i);
    }
}

Engine::Routine LevelCompletePanel::AnimateStar(int index) {
    if (index < 0 || index >= static_cast<int>(stars.size()) || !stars[index]) {
        Engine::Log::Error("LevelCompletePanel \"" + gameObject()->Name() + "\": no star " + std::to_string(index) +
                           " in stars (three are needed)");
        co_return;
    }
    Engine::Ref<Engine::RectTransform> starRef = stars[index];
    Engine::RectTransform* star = starRef.Get();
    star->gameObject()->SetActive(true);
    star->transform()->SetLocalScale({enlargedScale.x, enlargedScale.y, 0.0f});
    Engine::Vector2 rest = star->AnchoredPosition();
    star->SetAnchoredPosition(rest + initialPosition);
    co_await Engine::WaitForSeconds(delayBeforeStarAnimation);
    if (!starRef) co_return;
    Engine::Transform* t = star->transform();
    Engine::Sequence fly = Engine::Tweens::NewSequence();
    fly.Join(Engine::DOScale(t, Engine::Vector3(1, 1, 0), animationDuration).SetEase(Engine::Ease::OutExpo));
    fly.Join(Engine::DOAnchorPos(star, rest, animationDuration).SetEase(Engine::Ease::OutExpo));
    fly.Join(Engine::DOLocalRotate(t, {0, 0, -360}, animationDuration, Engine::RotateMode::FastBeyond360)
                 .SetEase(Engine::Ease::OutExpo));
    fly.SetTarget(star);
    if (starSound) {
        std::shared_ptr<Engine::AudioClip> clip = starSound;
        const float pitch = 1.0f + 0.12f * static_cast<float>(index);
        // A third of the way in the star is where the eye meets it (the flight eases out).
        Engine::Tweens::DelayedCall(animationDuration * 0.3f, [clip, pitch] {
            CoreTemplate::Scripts::Core::AudioManager::I()->Play2DSound(clip, 1.0f, pitch);
        }, false).SetTarget(star);
    }
    co_await Engine::NextFrame();
}

void LevelCompletePanel::Continue() {
    Screens().Close<LevelCompletePanel>();
    Screens().Close<GamePanel>();
    ReloadGameScene();
}

void LevelCompletePanel::SetPopupVisible(float alpha) {
    if (popup) popup->SetAlpha(alpha);
}

}  // namespace Panels
