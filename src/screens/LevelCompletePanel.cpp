/*
 * Runs the level-complete screen as a chain of timed steps. Open starts the celebration and
 * schedules ShowContent, which reveals the card, starts the stars and, separately, waits for the
 * save before the coins. ShowCoins then fills the coin count, sends coins to the wallet and starts
 * the timer that unlocks the continue button. The figures come from the stored completion, so Paid
 * has to be called before the reveal. Delayed steps check that the panel still exists before they
 * touch it.
 */
#include "screens/LevelCompletePanel.h"

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <memory>

#include "core/audio/AudioManager.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/LevelLink.h"
#include "hud/targets/FlyingItemImage.h"
#include "hud/timer/TimerPanel.h"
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
    Engine::Field(v, "celebrationSound", celebrationSound);
    Engine::Field(v, "wallet", wallet);
    Engine::Field(v, "walletText", walletText);
    Engine::Field(v, "coinIcon", coinIcon);
    Engine::Field(v, "flyingCoin", flyingCoin);
    Engine::Field(v, "coinsToFly", coinsToFly);
    Engine::Field(v, "newBest", newBest);
    Engine::Field(v, "replayNote", replayNote);
}

std::string LevelCompletePanel::BonusRibbon(const Engine::Color& c) {
    // Truncates to a whole number and keeps its low eight bits: 1.0 gives FF and 0.5 gives 7F. The
    // mask holds each channel to two digits, so four of them and the terminator fit the nine
    // characters.
    auto byte = [](float channel) { return static_cast<unsigned>(static_cast<int>(channel * 255.0f) & 0xFF); };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string("<color=#") + hex + ">BONUS LEVEL COMPLETE</color>";
}

void LevelCompletePanel::OnEnable() {
    Panel::OnEnable();
    // The card stays invisible from here until ShowContent plays the opening clip or sets the
    // alpha itself.
    SetPopupVisible(0);
    if (newBest) newBest->SetActive(false);
    ShowReplayNote(false);
    if (nextLevel) {
        // Drops a listener left from an earlier enable, so one tap continues once; an id of 0
        // means none is held.
        if (_continueListener) nextLevel->onClick.RemoveListener(_continueListener);
        _continueListener = nextLevel->onClick.AddListener([] { Continue(); });
    }
    if (!ribbonText) return;
    if (Gameplay::LevelLink::BonusLevel()) ribbonText->SetText(BonusRibbon(titleColorBonusLevel));
    else ribbonText->SetKey("complete.ribbon", {static_cast<long long>(Gameplay::LevelLink::DisplayLevelNumber())});
}

void LevelCompletePanel::OnDisable() {
    Panel::OnDisable();
    if (nextLevel && _continueListener) nextLevel->onClick.RemoveListener(_continueListener);
    _continueListener = 0;
}

void LevelCompletePanel::Paid(const Completion& completion) { _paid = completion; }

void LevelCompletePanel::Open() {
    // On a time-out the level was paid just before the screen opened; after the targets it is
    // paid right after, before the card reveals: either way Paid() has the figures by then.
    gameObject()->SetActive(true);
    if (confetti) confetti->SetActive(true);
    // A sound effect, not music: it plays with the music switched off too.
    if (celebrationSound) Scripts::Core::AudioManager::I()->Play2DSound(celebrationSound);
    // The panel may be gone when the delay ends, so the callback holds a reference it can test
    // instead of a bare this.
    Engine::Ref<LevelCompletePanel> self(this);
    Engine::Tweens::DelayedCall(RevealDelay, [self] {
        if (self) self->ShowContent();
    }).SetTarget(this);
}

void LevelCompletePanel::ShowContent() {
    // Without its clip (missing or unreadable) the card shows at once rather than never.
    if (!(openAnimation.Enabled() && openAnimation.Value() && openAnimation.Value()->Play(OpenClip))) SetPopupVisible(1);
    // The mark is taken at the reveal and handed to the coroutine, which holds back the coins
    // until the store reports it on disk.
    StartCoroutine(ShowCoinsOnceSaved(Engine::SaveStore::Mark()));
    // Only the delayed call in ShowCoins unlocks the button again, so a slow save lengthens the
    // lock as well.
    if (nextLevel) nextLevel->SetInteractable(false);
    if (Gameplay::LevelLink::BonusLevel()) {
        if (starsContainer) starsContainer->SetActive(false);
        if (timerText && timerText->transform()->Parent()) timerText->transform()->Parent()->gameObject()->SetActive(false);
        if (chestImage) chestImage->SetActive(true);
    } else {
        // Starts the stars without waiting for them, so they fly in while the coins count.
        RunShowStars(_paid.stars);
        auto* timer = Screens().GetPanel<UI::TimerPanel>();
        if (timerText && timer) timerText->SetText(timer->TimerText());
        if (newBest) newBest->SetActive(_paid.newBest);
    }
    ShowReplayNote(_paid.replay);
}

// A replay pays only for the stars it adds to the level's best: the card says which it was.
void LevelCompletePanel::ShowReplayNote(bool shown) {
    if (!replayNote) return;
    if (Engine::Transform* parent = replayNote->transform()->Parent()) parent->gameObject()->SetActive(shown);
    // Hiding stops here and leaves the text alone, since OnEnable hides the note without regard to
    // what has been paid.
    if (!shown) return;
    if (_paid.starsAdded > 0) replayNote->SetKey("complete.replayPaid", {static_cast<long long>(_paid.starsAdded)});
    else replayNote->SetKey("complete.replayNoStars");
}

// A reward is told only once it is on the disk: a kill after the player saw "+N" must not
// lose it. The completion was written on the writer thread while the card waited to reveal,
// so this nearly never waits; when it does, it waits frames, never the disk.
Engine::Routine LevelCompletePanel::ShowCoinsOnceSaved(Engine::SaveStore::WriteMark mark) {
    if (!Engine::SaveStore::OnDisk(mark)) co_await Engine::WaitUntil([mark] { return Engine::SaveStore::OnDisk(mark); });
    ShowCoins();
}

void LevelCompletePanel::ShowCoins() {
    _coinsRevealed = true;
    if (coinsText) {
        // Counted up from 0 where the label can count, with its ticks; else shown at once.
        if (auto* counter = coinsText->GetComponent<UI::CountingLabel>()) {
            counter->Show(0);
            counter->CountTo(_paid.coins);
        } else {
            coinsText->SetText(std::to_string(_paid.coins));
        }
    }
    if (coinSound) Scripts::Core::AudioManager::I()->Play2DSound(coinSound);
    ShowWallet();
    // Continue unlocks a while after the coins show, never before them.
    Engine::Ref<Engine::Button> button = nextLevel;
    Engine::Tweens::DelayedCall(ContinueLockSeconds, [button] {
        if (button) button->SetInteractable(true);
    }).SetTarget(this);
}

// The wallet shows what it held before this level; once the coins have counted up, a handful of
// them fly from the coins row into it, and it counts up to the new balance as they land.
void LevelCompletePanel::ShowWallet() {
    if (!wallet) return;
    // Without a wallet balance (-1) the coins themselves stand in for it, so the count runs from 0
    // to the coins. With a balance of 250 and 40 coins paid, it runs from 210 to 250.
    const int balance = _paid.balance >= 0 ? _paid.balance : _paid.coins;
    const int before = std::max(0, balance - _paid.coins);
    wallet->gameObject()->SetActive(true);
    auto* counter = walletText ? walletText->GetComponent<UI::CountingLabel>() : nullptr;
    if (counter) counter->Show(before);
    else if (walletText) walletText->SetText(std::to_string(before));
    // No more coins fly than were earned: with coinsToFly at 10, a pay of 3 sends 3 and a pay of
    // 40 sends 10.
    const int count = std::min(coinsToFly, _paid.coins);
    // With nothing to fly, or no template or starting point, a counting label goes straight to the
    // balance.
    if (count <= 0 || !flyingCoin || !flyingCoin->Root() || !coinIcon) {
        if (counter) counter->CountTo(balance);
        return;
    }
    Engine::Ref<LevelCompletePanel> self(this);
    // Launches are 0.08 s apart after a first second: the first coin leaves at 1.0 s and the tenth
    // at 1.72 s.
    for (int i = 0; i < count; ++i)
        Engine::Tweens::DelayedCall(1.0f + 0.08f * static_cast<float>(i), [self, i, count, before, balance] {
            if (self) self->FlyCoin(i, count, before, balance);
        }).SetTarget(this);
}

void LevelCompletePanel::FlyCoin(int index, int count, int before, int after) {
    auto* canvas = GetComponentInParent<Engine::Canvas>();
    if (!canvas) return;
    ++_coinsFlown;
    Engine::GameObject* coin = Engine::Instantiate(flyingCoin->Root(), canvas->transform(), false);
    auto* rt = coin->GetComponent<Engine::RectTransform>();
    // World positions are divided by the canvas scale to get canvas units; the floor avoids a
    // division by zero while the canvas is scaled to nothing.
    const float unit = std::max(1e-3f, std::abs(canvas->transform()->LossyScale().y));
    auto centre = [unit](const Engine::RectTransform* r) {
        const Engine::UiRect w = r->WorldRect();
        return Engine::Vector2(w.x + w.width * 0.5f, w.y + w.height * 0.5f) / unit;
    };
    const Engine::Vector2 from = centre(coinIcon.Get());
    // A random bow gives each coin its own path: to either side, but with a vertical part that is
    // always positive.
    const Engine::Vector2 bow(Engine::Random::Range(-160.0f, 160.0f), Engine::Random::Range(60.0f, 220.0f));
    Engine::Ref<Engine::RectTransform> coinRect(rt), target(wallet);
    Engine::Ref<LevelCompletePanel> self(this);
    // Sets the coin's pose for progress p from 0 to 1. The wallet's centre is read anew at each
    // step, so the flight still ends there if the wallet moves, and the coin shrinks from full
    // size to 0.65.
    auto place = [coinRect, target, from, bow, centre](float p) {
        if (!coinRect || !target) return;
        coinRect->SetAnchors(Engine::Vector2(0.0f), Engine::Vector2(0.0f));
        coinRect->SetAnchoredPosition(
            UI::FlyingItemImage::ArcPoint(from, centre(target.Get()) + Engine::Vector2(-102.0f, 0.0f), bow, p));
        const float s = 1.0f - 0.35f * p;
        coinRect->transform()->SetLocalScale(Engine::Vector3(s, s, 1.0f));
    };
    // Puts the coin at its start at once, so it isn't seen at the template's own position before
    // the tween's first step.
    place(0.0f);
    // The tween's getter and setter outlive this call, so the progress they share lives on the
    // heap.
    auto progress = std::make_shared<float>(0.0f);
    Engine::Tweens::To(
        coin, [progress] { return *progress; },
        [progress, place](float p) {
            *progress = p;
            place(p);
        },
        1.0f, 0.6f)
        .SetEase(Engine::Ease::InOutQuad)
        .SetUpdate(true)
        .OnComplete([self, coin = Engine::Ref<Engine::GameObject>(coin), index, count, before, after] {
            // The coin is destroyed before the panel is checked, so it doesn't stay behind when
            // the panel has gone.
            if (coin) Engine::Object::Destroy(coin.Get());
            if (!self) return;
            ++self->_coinsLanded;
            // Multiplying before dividing makes the last coin land on the exact balance. For 33
            // coins in ten flights from 0, the first landing shows 3, the sixth 19 and the tenth
            // 33.
            const int shown = before + (after - before) * (index + 1) / count;
            if (auto* counter = self->walletText ? self->walletText->GetComponent<UI::CountingLabel>() : nullptr)
                counter->CountTo(shown);
            else if (self->walletText) self->walletText->SetText(std::to_string(shown));
            if (self->wallet) {
                Engine::Transform* w = self->wallet->transform();
                // Landings come 0.08 s apart but a pulse lasts 0.16 s, so the next coin interrupts
                // it. Killing the old pulse and resetting the scale keeps the wallet from growing
                // with each landing.
                Engine::Tweens::Kill(w);
                w->SetLocalScale(Engine::Vector3(1.0f));
                Engine::DOScale(w, Engine::Vector3(1.12f, 1.12f, 1.0f), 0.08f)
                    .SetLoops(2, Engine::LoopType::Yoyo)
                    .SetUpdate(true)
                    .SetTarget(w);
            }
        });
}

void LevelCompletePanel::RunShowStars(int count) { StartCoroutine(ShowStars(count)); }

// Stars overlap, because AnimateStar returns a frame after its flight starts, not when it ends.
// With the default times the first star shows at 0.5 s and flies from 0.7 s to 1.7 s, while the
// second shows at about 1.2 s.
Engine::Routine LevelCompletePanel::ShowStars(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Engine::WaitForSeconds(delayBetweenStars);
        co_await AnimateStar(i);
    }
}

Engine::Routine LevelCompletePanel::AnimateStar(int index) {
    // A missing star is logged and skipped, and ShowStars goes on to the next one.
    if (index < 0 || index >= static_cast<int>(stars.size()) || !stars[index]) {
        Engine::Log::Error("LevelCompletePanel \"" + gameObject()->Name() + "\": no star " + std::to_string(index) +
                           " in stars (three are needed)");
        co_return;
    }
    Engine::Ref<Engine::RectTransform> starRef = stars[index];
    Engine::RectTransform* star = starRef.Get();
    star->gameObject()->SetActive(true);
    star->transform()->SetLocalScale({enlargedScale.x, enlargedScale.y, 0.0f});
    // The resting place has to be read before the offset is applied, as the flight ends there.
    Engine::Vector2 rest = star->AnchoredPosition();
    star->SetAnchoredPosition(rest + initialPosition);
    co_await Engine::WaitForSeconds(delayBeforeStarAnimation);
    // The star may have been destroyed during the wait, which would leave the plain pointer
    // dangling.
    if (!starRef) co_return;
    Engine::Transform* t = star->transform();
    // Size, position and spin are joined so that they run together and end at the same time.
    Engine::Sequence fly = Engine::Tweens::NewSequence();
    fly.Join(Engine::DOScale(t, Engine::Vector3(1, 1, 0), animationDuration).SetEase(Engine::Ease::OutExpo));
    fly.Join(Engine::DOAnchorPos(star, rest, animationDuration).SetEase(Engine::Ease::OutExpo));
    fly.Join(Engine::DOLocalRotate(t, {0, 0, -360}, animationDuration, Engine::RotateMode::FastBeyond360)
                 .SetEase(Engine::Ease::OutExpo));
    fly.SetTarget(star);
    if (starSound) {
        std::shared_ptr<Engine::AudioClip> clip = starSound;
        // The pitch rises by 0.12 a star: 1.0, 1.12, 1.24.
        const float pitch = 1.0f + 0.12f * static_cast<float>(index);
        // A third of the way in the star is where the eye meets it (the flight eases out).
        Engine::Tweens::DelayedCall(
            animationDuration * 0.3f, [clip, pitch] { Scripts::Core::AudioManager::I()->Play2DSound(clip, 1.0f, pitch); }, false)
            .SetTarget(star);
    }
    co_await Engine::NextFrame();
}

// Closes both the result card and the in-level screen before the scene is loaded again.
void LevelCompletePanel::Continue() {
    Screens().Close<LevelCompletePanel>();
    Screens().Close<GamePanel>();
    ReloadGameScene();
}

void LevelCompletePanel::SetPopupVisible(float alpha) {
    if (popup) popup->SetAlpha(alpha);
}

}  // namespace Panels
