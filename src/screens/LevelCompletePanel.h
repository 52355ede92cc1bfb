#pragma once
// The screen that celebrates a finished level. Opening it shows the (still invisible) popup and
// the confetti; 1.5 s of real time later the content is revealed: coins, the time left and one
// to three stars flying in one after another (a chest instead on the bonus level). The
// continue button becomes usable 2 s after the reveal and reloads the game scene, which then
// starts the level the spawner has already saved.
#include <memory>
#include <vector>

#include "core/panels/Panel.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Panels {

class LevelCompletePanel : public Scripts::UI::Core::Panels::Panel {
public:
    static constexpr float RevealDelay = 1.5f;          // real seconds from Open to ShowContent
    static constexpr float ContinueLockSeconds = 2.0f;  // real seconds from the coins' reveal

    // Authored.
    Engine::Ref<Engine::Button> nextLevel;
    Engine::Ref<Engine::Label> ribbonText;
    Engine::Ref<Engine::Label> timerText;  // its parent is hidden on the bonus level
    Engine::Ref<Engine::Label> coinsText;
    Engine::Ref<Engine::GameObject> starsContainer;
    Engine::Ref<Engine::GameObject> chestImage;
    Engine::Color titleColorBonusLevel = Engine::Color::White();
    std::vector<Engine::Ref<Engine::RectTransform>> stars;  // fly-in order; at least three
    float animationDuration = 1.0f;                         // seconds per star
    float delayBetweenStars = 0.5f;                         // seconds before each star shows
    float delayBeforeStarAnimation = 0.2f;                  // seconds a star holds its start pose
    Engine::Ref<Engine::GameObject> confetti;
    Engine::Vector2 enlargedScale{2.0f, 2.0f};
    Engine::Vector2 initialPosition{0.0f, 400.0f};  // start offset from the resting place, UI units
    std::shared_ptr<Engine::AudioClip> starSound;   // as each star lands, a little higher each time
    std::shared_ptr<Engine::AudioClip> coinSound;   // as the coins show
    std::shared_ptr<Engine::AudioClip> celebrationSound;  // as the screen opens, with the confetti
    // The coins' trip to the wallet: the pill where the main screen's wallet strip sits, the
    // coin of the coins row they leave from, and one flying coin (an Image).
    Engine::Ref<Engine::RectTransform> wallet;
    Engine::Ref<Engine::Label> walletText;  // counts up as the coins land
    Engine::Ref<Engine::RectTransform> coinIcon;
    std::shared_ptr<const Engine::Template> flyingCoin;
    int coinsToFly = 10;  // at most, however many were earned
    Engine::Ref<Engine::GameObject> newBest;  // "NEW BEST!", when this run beat the level's best
    Engine::Ref<Engine::Label> replayNote;    // on a replay: what it paid for (its parent shows it)

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Open() override;

    void ShowContent();
    void RunShowStars(int count);
    Engine::Routine ShowStars(int count);
    Engine::Routine AnimateStar(int index);
    static void Continue();

    // "<color=#RRGGBBAA>BONUS LEVEL COMPLETE</color>" in the bonus colour.
    static std::string BonusRibbon(const Engine::Color& color);

    // What a completion earned: the coins paid, the stars they were paid for (0 on a bonus
    // level), whether the run beat the level's stored best, and the wallet's balance after the
    // pay (-1: no wallet to pay into); on a replay, which pays only for the stars it adds to the
    // best, how many it added.
    struct Completion {
        int coins = 0;
        int stars = 1;
        bool newBest = false;
        int balance = -1;
        bool replay = false;
        int starsAdded = 0;
    };
    // Handed over by the payer (the level spawner) when it pays. The screen shows these, never
    // a figure read back later (the slime may still swallow what it was eating when the level
    // ended, which raises the spawner's count after the payment; the timer is not asked again).
    void Paid(const Completion& completion);
    // The coins and stars the level paid, as the screen shows them.
    int CoinsShown() const { return _paid.coins; }
    int StarsShown() const { return _paid.stars; }
    // Whether the coin count is on the card (it waits for the completion to be on the disk).
    bool CoinsRevealed() const { return _coinsRevealed; }

    // Coins launched toward the wallet so far, and landed.
    int CoinsFlown() const { return _coinsFlown; }
    int CoinsLanded() const { return _coinsLanded; }

private:
    void SetPopupVisible(float alpha);
    void ShowReplayNote(bool shown);
    Engine::Routine ShowCoinsOnceSaved(Engine::SaveStore::WriteMark mark);
    void ShowCoins();
    void ShowWallet();
    void FlyCoin(int index, int count, int before, int after);

    Engine::Signal<>::ListenerId _continueListener = 0;  // Continue is static: a plain callable on the button
    Completion _paid;
    bool _coinsRevealed = false;
    int _coinsFlown = 0;
    int _coinsLanded = 0;
};

}  // namespace Panels
