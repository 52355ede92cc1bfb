// The skin shop in the authored game, driven by taps as a player would: opened from the main
// screen at level 11, skins previewed, bought and worn, and what survives a restart.
#include <string>
#include <vector>

#include "../screens/GameSceneFixture.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/services/Analytics.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/Slime.h"
#include "shop/ShopItemView.h"
#include "shop/ShopPanel.h"
#include "shop/SkinPlacement.h"
#include "shop/SkinSaveManager.h"

using Enums::CharacterSkin;
using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::CurrencySaveData;
using Scripts::Core::Saves::CurrencySaveManager;
using Slurp::Test::GameSceneTest;
using UI::Shop::ShopItemView;
using UI::Shop::ShopPanel;

namespace {

// At the moment the coins go, the skin must already be owned in the stored record.
bool g_ownedWhenPaid = false;
void CheckOwnedWhenPaid(const Scripts::Events::CurrencyChange&) {
    Data::SkinsSave stored;
    g_ownedWhenPaid =
        Engine::SaveStore::LoadInto(Data::SkinSaveManager::SaveKey, stored).Ok() && stored.IsOpened(CharacterSkin::Second);
}

class ShopE2E : public GameSceneTest {
protected:
    // Level 11 (the shop button shows), `coins` in the wallet, then the game booted and the shop
    // opened with a tap on the main screen's shop button.
    void OpenShopWith(int coins, int displayLevel = 11) {
        SaveLevel(11, displayLevel);
        CurrencySaveData wallet;
        wallet.AdjustMoney(coins, true);
        Engine::SaveStore::Save(CurrencySaveManager::SaveKey, wallet);
        ASSERT_TRUE(Boot()) << log.Dump();
        TapShopButton();
    }
    void TapShopButton() {
        ASSERT_TRUE(Main()->shopButton && IsOpen(Main()->shopButton.Get()));
        TapOn(Main()->shopButton.Get());
        Step(30);
        ASSERT_TRUE(IsOpen(Shop())) << log.Dump();
    }
    static ShopPanel* Shop() { return Find<ShopPanel>(); }
    static ShopItemView* Cell(const std::string& itemName) {
        for (ShopItemView* c : Shop()->shopPanel->Cells())
            if (c->Item()->Name() == itemName) return c;
        return nullptr;
    }
    static int Money() { return ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().Money(); }
    static Data::SkinsSave& Record() { return ServiceLocator::GetService<Data::SkinSaveManager>().SkinsSaveData(); }
    // Template names of the model on the stage and of the slime's skin ("Slime_4").
    static std::string TemplateName(const Engine::GameObject* g) {
        if (!g) return "";
        std::string n = g->Name();
        return n.substr(0, n.find("(Clone)"));
    }
    static std::string Previewed() { return TemplateName(Gameplay::SkinPlacement::I()->CurrentModel()); }
    static std::string Worn() {
        Gameplay::Slime* s = Gameplay::Player::I()->SkinModel();
        return TemplateName(s ? s->gameObject() : nullptr);
    }
    static bool Shown(const Engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    // Which of buy / select / badge the screen shows under the stage.
    static std::string Action() {
        std::string out;
        if (Shown(Shop()->buyButton.Get())) out += "buy";
        if (Shown(Shop()->selectButton.Get())) out += "select";
        if (Shown(Shop()->selectedImage.Get())) out += "badge";
        return out.empty() ? "none" : out;
    }
};

}  // namespace

// The authored catalogue loads clean: every skin once, the one every player owns first and free,
// prices that only go up, the model of each item its skin's template, a name for each.
TEST_F(GameSceneTest, TheAuthoredCatalogueSellsEverySkinOnceFromTheFreeOneUp) {
    std::shared_ptr<const Data::ShopContent> content = Engine::Resources::Load<Data::ShopContent>("Shop/ShopContent");
    ASSERT_TRUE(content);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
    ASSERT_EQ(content->SkinShopItems().size(), 8u);
    EXPECT_EQ(content->SkinShopItems()[0]->SkinType(), CharacterSkin::Fourth);
    EXPECT_EQ(content->SkinShopItems()[0]->Price(), 0);
    int previous = 0;
    for (const auto& item : content->SkinShopItems()) {
        EXPECT_GE(item->Price(), previous) << item->Name();
        previous = item->Price();
        EXPECT_EQ(item->Model()->Path(), Enums::SkinTemplatePath(item->SkinType())) << item->Name();
        EXPECT_FALSE(item->DisplayName().empty());
    }
}

TEST_F(ShopE2E, OpensOnTheWornSkinAndBuysAndWearsALockedOneThatSurvivesARestart) {
    OpenShopWith(1200);
    ShopItemView* aqua = Cell("Aqua");
    ASSERT_TRUE(aqua);
    EXPECT_TRUE(aqua->IsSelected() && aqua->IsHighlighted() && !aqua->IsLocked());
    EXPECT_EQ(Shop()->PreviewedItem(), aqua);
    EXPECT_EQ(Previewed(), "Slime_4");
    EXPECT_EQ(Action(), "badge");

    // Preview the locked Bubblegum: it turns on its own layer, which the level's camera leaves out.
    ShopItemView* bubblegum = Cell("Bubblegum");
    ASSERT_TRUE(bubblegum && bubblegum->IsLocked());
    TapOn(bubblegum);
    EXPECT_EQ(Previewed(), "Slime_2");
    EXPECT_TRUE(bubblegum->IsHighlighted());
    EXPECT_FALSE(aqua->IsHighlighted());
    EXPECT_TRUE(aqua->IsSelected()) << "a click moves the highlight, not the worn mark";
    EXPECT_EQ(Action(), "buy");
    EXPECT_FALSE(Shop()->buyButton->IsLocked());
    const int layer = Engine::LayerMask::NameToLayer("SkinRender");
    ASSERT_GE(layer, 0);
    Engine::GameObject* model = Gameplay::SkinPlacement::I()->CurrentModel();
    EXPECT_EQ(model->Layer(), layer);
    EXPECT_EQ(Gameplay::SkinPlacement::I()->previewCamera->cullingMask, 1u << layer);
    EXPECT_TRUE(Gameplay::SkinPlacement::I()->previewCamera->enabled());
    EXPECT_FALSE(Engine::Camera::Main()->cullingMask & (1u << layer));
    const Engine::Quaternion before = model->transform()->Rotation();
    Step(20);
    EXPECT_LT(std::abs(glm::dot(model->transform()->Rotation(), before)), 0.9999f) << "the model turns";

    // Buy it: coins drop by the price, the skin is owned and worn at once, the slime wears it.
    Engine::MemoryAnalytics& analytics = Engine::Analytics::UseMemoryBackend();
    Scripts::Events::CurrencyEventBus::Subscribe(Scripts::Events::CurrencyEventType::MoneyOnChange, &CheckOwnedWhenPaid);
    g_ownedWhenPaid = false;
    TapOn(Shop()->buyButton.Get());
    EXPECT_TRUE(g_ownedWhenPaid) << "the skin was saved as owned before the coins were taken";
    EXPECT_EQ(Money(), 700);
    EXPECT_TRUE(Record().IsOpened(CharacterSkin::Second));
    EXPECT_EQ(Record().SelectedCharacterSkin(), CharacterSkin::Second);
    EXPECT_FALSE(bubblegum->IsLocked());
    EXPECT_TRUE(bubblegum->IsSelected());
    EXPECT_FALSE(aqua->IsSelected());
    EXPECT_EQ(Action(), "badge");
    EXPECT_EQ(Worn(), "Slime_2");
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "SkinBought");

    // The app is killed and opened again.
    Scripts::Events::CurrencyEventBus::Clear();
    Slurp::Test::ClearCoreStatics();
    RestartEngine();
    ASSERT_TRUE(Boot()) << log.Dump();
    EXPECT_EQ(Money(), 700);
    EXPECT_TRUE(Record().IsOpened(CharacterSkin::Second));
    EXPECT_EQ(Record().SelectedCharacterSkin(), CharacterSkin::Second);
    EXPECT_EQ(Worn(), "Slime_2");
    TapShopButton();
    ShopItemView* again = Cell("Bubblegum");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsSelected() && !again->IsLocked());
    EXPECT_EQ(Previewed(), "Slime_2");
    EXPECT_EQ(Action(), "badge");
}

TEST_F(ShopE2E, WithTooFewCoinsBuyShakesAndChangesNothing) {
    OpenShopWith(499);
    TapOn(Cell("Bubblegum"));
    ASSERT_EQ(Action(), "buy");
    EXPECT_TRUE(Shop()->buyButton->IsLocked());
    Engine::MemoryAnalytics& analytics = Engine::Analytics::UseMemoryBackend();
    TapOn(Shop()->buyButton.Get());
    EXPECT_TRUE(Shop()->buyButton->IsShaking());
    Shop()->OnBuyButtonClick();  // even a click that slips past the lock re-checks the coins
    EXPECT_EQ(Money(), 499);
    EXPECT_FALSE(Record().IsOpened(CharacterSkin::Second));
    EXPECT_EQ(Record().SelectedCharacterSkin(), CharacterSkin::Fourth);
    EXPECT_TRUE(Cell("Bubblegum")->IsLocked());
    EXPECT_EQ(Worn(), "Slime_4");
    EXPECT_TRUE(analytics.events.empty());
    Data::SkinsSave stored;
    ASSERT_TRUE(Engine::SaveStore::LoadInto(Data::SkinSaveManager::SaveKey, stored).Ok());
    EXPECT_FALSE(stored.IsOpened(CharacterSkin::Second));
}

TEST_F(ShopE2E, ThePriceExactlyBuysAndTheEventCarriesTheContentLevel) {
    OpenShopWith(500, 25);
    Engine::MemoryAnalytics& analytics = Engine::Analytics::UseMemoryBackend();
    TapOn(Cell("Bubblegum"));
    TapOn(Shop()->buyButton.Get());
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Record().IsOpened(CharacterSkin::Second));
    ASSERT_EQ(analytics.events.size(), 1u);
    const Engine::AnalyticsEvent& e = analytics.events[0];
    EXPECT_EQ(e.name, "SkinBought");
    ASSERT_EQ(e.fields.size(), 2u);
    EXPECT_EQ(e.fields[0].first, "Skin");
    EXPECT_EQ(std::get<std::string>(e.fields[0].second), "Bubblegum");
    EXPECT_EQ(e.fields[1].first, "Level");
    EXPECT_EQ(std::get<int>(e.fields[1].second), 11) << "the content level, not the shown 25";
    // Now the next skin is out of reach: its Buy is locked.
    TapOn(Cell("Lime"));
    EXPECT_TRUE(Shop()->buyButton->IsLocked());
}

TEST_F(ShopE2E, SelectingAnOwnedSkinMovesTheWornMarkAndReDressesTheSlime) {
    Data::SkinsSave owned;
    owned.OpenCharacterSkin(CharacterSkin::First);
    Engine::SaveStore::Save(Data::SkinSaveManager::SaveKey, owned);
    OpenShopWith(0);
    ShopItemView* lime = Cell("Lime");
    TapOn(lime);
    EXPECT_EQ(Action(), "select");
    EXPECT_TRUE(lime->IsHighlighted());
    EXPECT_TRUE(Cell("Aqua")->IsSelected());
    TapOn(Shop()->selectButton.Get());
    EXPECT_EQ(Action(), "badge");
    EXPECT_TRUE(lime->IsSelected() && lime->IsHighlighted());
    EXPECT_FALSE(Cell("Aqua")->IsSelected());
    EXPECT_EQ(Worn(), "Slime_1");
    Data::SkinsSave stored;
    ASSERT_TRUE(Engine::SaveStore::LoadInto(Data::SkinSaveManager::SaveKey, stored).Ok());
    EXPECT_EQ(stored.SelectedCharacterSkin(), CharacterSkin::First);
}

// A worn skin missing from the catalogue leaves nothing previewed: the actions are hidden and
// their clicks do nothing, even from a cell of the grid built before.
TEST_F(ShopE2E, WithNothingPreviewedTheActionsAreHiddenAndDoNothing) {
    OpenShopWith(5000);
    TapOn(Cell("Bubblegum"));
    ASSERT_EQ(Action(), "buy");
    auto partial = std::make_shared<Data::ShopContent>();
    for (const auto& item : Shop()->contentItems->SkinShopItems())
        if (item->SkinType() != CharacterSkin::Fourth) partial->skinShopItems.push_back(item);
    Shop()->contentItems = partial;
    TapOn(Shop()->characterSkinsButton.Get());
    Step(2);
    EXPECT_EQ(Shop()->PreviewedItem(), nullptr);
    EXPECT_EQ(Action(), "none");
    Shop()->OnBuyButtonClick();
    Shop()->OnSelectButtonClick();
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(Record().OpenedCharacterSkins().size(), 1u);
    EXPECT_EQ(Record().SelectedCharacterSkin(), CharacterSkin::Fourth);
}
