// Boosters in the authored game, through the UI as a player uses them: the free grant and the
// free offer at a booster's required level, paid uses, the buy pop-up, and what survives a
// scene reload. Also: the scene's listeners do not pile up over reloads with boosters used.
#include <string>

#include "../screens/GameSceneFixture.h"
#include "core/CoreTest.h"
#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/boosters/MagnetButton.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/offers/GetBonusPanel.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/GamePanel.h"
#include "screens/StartControl.h"

using Slurp::Test::GameSceneTest;

namespace {

class BoosterAttemptTest : public GameSceneTest {
protected:
    static Scripts::Core::Saves::CurrencyRecord& Wallet() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData();
    }
    static UI::CounterButtonBase* Button(Data::BoosterType type) {
        for (auto& ref : Find<UI::BoostPanel>()->buttons)
            if (auto* b = dynamic_cast<UI::CounterButtonBase*>(ref.Get()); b && b->BoosterType() == type) return b;
        return nullptr;
    }
    static UI::TimerPanel* Timer() { return Find<UI::TimerPanel>(); }
    static int Stock(const char* key) { return Engine::SaveStore::Load(key, 0); }
    void TapStart() { TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton")); }
    void Reload() {
        Controller()->ReloadScene(1);
        ASSERT_TRUE(WaitForGameScene()) << log.Dump();
    }
};

}  // namespace

TEST_F(BoosterAttemptTest, FreeOfferPaidUseAndBuyingAtTheMagnetLevel) {
    Engine::SaveStore::Save("Magnet", 1);  // bought earlier: the grant adds to it
    SaveLevel(5, 5);
    ASSERT_TRUE(Boot()) << log.Dump();
    auto* grant = Find<UI::GetBonusPanel>();
    ASSERT_TRUE(IsOpen(grant)) << "first load of the Magnet's level";
    EXPECT_EQ(grant->countText->Text(), "x3");
    EXPECT_EQ(Stock("Magnet"), 4);
    EXPECT_TRUE(Engine::SaveStore::Load("Magnet-got", false));
    TapStart();
    EXPECT_FALSE(IsOpen(Find<Panels::GamePanel>())) << "the grant pop-up is modal";
    ClaimGrantIfShown();
    EXPECT_FALSE(IsOpen(grant));
    TapStart();
    ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>()));

    // The countdown waits for the free Magnet, which costs nothing.
    StepSeconds(2.0f);
    EXPECT_FALSE(Timer()->Running());
    const float full = Timer()->TimeRemaining();
    auto* magnet = Button(Data::BoosterType::Magnet);
    ASSERT_TRUE(magnet && magnet->IsFree());
    TapOn(magnet);
    EXPECT_TRUE(UI::MagnetButton::Active());
    EXPECT_TRUE(Timer()->Running());
    EXPECT_EQ(Stock("Magnet"), 4);
    StepSeconds(1.0f);
    EXPECT_LT(Timer()->TimeRemaining(), full);
    StepSeconds(static_cast<float>(magnet->boosterData->TimerDuration()));
    EXPECT_FALSE(UI::MagnetButton::Active()) << "the use ended";
    TapOn(magnet);  // a paid use now
    EXPECT_EQ(Stock("Magnet"), 3);
    EXPECT_TRUE(UI::MagnetButton::Active());

    // No Enlarge in stock: its press opens the buy pop-up, which pauses the level and the Magnet.
    Wallet().AdjustMoney(500, false);
    auto* enlarge = Button(Data::BoosterType::Enlarge);
    ASSERT_EQ(enlarge->Count(), 0);
    TapOn(enlarge);
    auto* buy = Find<UI::BuyBonusPanel>();
    ASSERT_TRUE(IsOpen(buy));
    const float magnetLeft = magnet->TimerRemaining();
    EXPECT_EQ(buy->coinsText->Text(), "500");
    StepSeconds(0.5f);
    EXPECT_GT(buy->popup->Alpha(), 0.99f) << "the pop-in plays while the level is paused";
    const float timeAtPause = Timer()->TimeRemaining();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Timer()->TimeRemaining(), timeAtPause);
    EXPECT_FLOAT_EQ(magnet->TimerRemaining(), magnetLeft);
    const int price = buy->Booster()->Price();
    const int count = buy->Booster()->Count();
    TapOn(buy->button.Get());
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(buy));
    EXPECT_EQ(Wallet().Money(), 500 - price);
    EXPECT_EQ(Stock("Enlarge"), count);
    EXPECT_EQ(enlarge->Count(), count);
    EXPECT_LT(Timer()->TimeRemaining(), timeAtPause) << "the level resumed";
    EXPECT_LT(magnet->TimerRemaining(), magnetLeft);

    // Stock and coins survive the reload; the grant is not given twice.
    Reload();
    EXPECT_FALSE(IsOpen(Find<UI::GetBonusPanel>()));
    EXPECT_EQ(Stock("Magnet"), 3);
    EXPECT_EQ(Stock("Enlarge"), count);
    EXPECT_EQ(Wallet().Money(), 500 - price);
    TapStart();
    EXPECT_TRUE(Button(Data::BoosterType::Magnet)->IsFree()) << "the free offer comes with every attempt";
    EXPECT_EQ(Button(Data::BoosterType::Enlarge)->counter->Text(), std::to_string(count));
}

TEST_F(BoosterAttemptTest, ListenerCountsStayFlatOverTwentyReloadsWithBoostersUsed) {
    Engine::SaveStore::Save("Enlarge", 100);
    Engine::SaveStore::Save("Compass", 100);
    SaveLevel(8, 8);  // Enlarge and Compass unlocked, no free offer
    ASSERT_TRUE(Boot()) << log.Dump();
    size_t first = 0;
    for (int i = 0; i < 20; ++i) {
        TapStart();
        ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>())) << i;
        TapOn(Button(Data::BoosterType::Enlarge));
        TapOn(Button(Data::BoosterType::Compass));
        ASSERT_TRUE(Button(Data::BoosterType::Compass)->TimerIsActive()) << i;
        StepSeconds(0.2f);
        const size_t listeners = Slurp::Test::TotalBusListeners();
        if (i == 0) first = listeners;
        EXPECT_EQ(listeners, first) << "reload " << i;
        Reload();
    }
    EXPECT_EQ(Stock("Enlarge"), 80);
}
