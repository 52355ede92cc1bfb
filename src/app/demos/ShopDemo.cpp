// `slurp --demo shop [COINS[:ITEM[!]]]`: the game as it boots, with the shop screen opened on
// top of the main screen as soon as the game scene is up (whatever the level), the wallet topped
// up to COINS first when given, the catalogue item ITEM ("Bubblegum") previewed when given, and
// with "!" bought half a second later (as a tap on Buy would). It plays in the data folder like the game (purchases are saved):
// pass --data-dir for a scratch folder.
#include <charconv>
#include <memory>
#include <string>

#include "app/Demos.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/scenes/GameBoot.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "screens/MainPanel.h"
#include "shop/ShopPanel.h"

namespace Slurp::App {

namespace {

using Scripts::Core::ServiceLocator;
using Scripts::UI::Core::Panels::PanelManager;

// Waits for the game scene's main screen, then opens the shop (once).
class ShopDemoOpener : public Engine::Behaviour {
public:
    int coins = -1;
    std::string item;
    void Update() override {
        if (_buyIn > 0) {
            if (--_buyIn == 0) {
                auto& panels = ServiceLocator::GetService<PanelManager>();
                if (auto* shop = panels.GetPanel<UI::Shop::ShopPanel>(); shop && shop->buyButton)
                    shop->buyButton->button->Click();
                Engine::Object::Destroy(gameObject());
            }
            return;
        }
        if (!ServiceLocator::IsRegistered<PanelManager>() || !Engine::FindObjectOfType<Panels::MainPanel>(false)) return;
        if (++_framesWithMain < 3) return;  // the main screen has run its first frames
        auto& wallet = ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData();
        if (coins > wallet.Money()) wallet.AdjustMoney(coins - wallet.Money(), false);
        auto& panels = ServiceLocator::GetService<PanelManager>();
        panels.Open<UI::Shop::ShopPanel>();
        UI::Shop::ShopPanel* shop = panels.GetPanel<UI::Shop::ShopPanel>();
        bool buy = !item.empty() && item.back() == '!';
        if (buy) item.pop_back();
        if (shop && shop->shopPanel && !item.empty()) {
            bool found = false;
            for (UI::Shop::ShopItemView* cell : shop->shopPanel->Cells())
                if (cell->Item()->Name() == item) {
                    cell->OnPointerClick(*std::make_unique<Engine::PointerEventData>());
                    found = true;
                }
            if (!found) Engine::Log::Warning("shop demo: no item \"" + item + "\" in the catalogue");
        }
        if (buy) _buyIn = 30;
        else Engine::Object::Destroy(gameObject());
    }

private:
    int _framesWithMain = 0;
    int _buyIn = 0;  // frames until the purchase
};

void BuildShopDemo() {
    std::string a = DemoRegistry::Argument(), item;
    if (auto colon = a.find(':'); colon != std::string::npos) {
        item = a.substr(colon + 1);
        a = a.substr(0, colon);
    }
    int coins = -1;
    if (!a.empty()) {
        auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), coins);
        if (ec != std::errc() || p != a.data() + a.size() || coins < 0) {
            Engine::Log::Warning("shop demo: \"" + a + "\" is not a number of coins; the wallet stays as it is");
            coins = -1;
        }
    }
    Engine::Runtime* rt = Engine::Runtime::Current();
    Engine::GameObject* opener = Engine::GameObject::Create("ShopDemoOpener");
    auto* o = opener->AddComponent<ShopDemoOpener>();
    o->coins = coins;
    o->item = item;
    rt->Scenes().DontDestroyOnLoad(opener);
    Scripts::Core::GameBoot::Boot(*rt);
}

}  // namespace

SLURP_DEMO("shop", "the game with the skin shop open (argument: coins to have)", BuildShopDemo);

}  // namespace Slurp::App
