// `slurp --demo shop [COINS]`: the game as it boots, with the shop screen opened on top of the
// main screen as soon as the game scene is up (whatever the level), the wallet topped up to
// COINS first when given. It plays in the data folder like the game (purchases are saved):
// pass --data-dir for a scratch folder.
#include <charconv>
#include <string>

#include "app/Demos.h"
#include "core/scenes/GameBoot.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "screens/MainPanel.h"
#include "shop/ShopPanel.h"

namespace Slurp::App {

namespace {

using CoreTemplate::Scripts::Core::ServiceLocator;
using CoreTemplate::Scripts::UI::Core::Panels::PanelManager;

// Waits for the game scene's main screen, then opens the shop (once).
class ShopDemoOpener : public Engine::Behaviour {
public:
    int coins = -1;
    void Update() override {
        if (!ServiceLocator::IsRegistered<PanelManager>() || !Engine::FindObjectOfType<Panels::MainPanel>(false)) return;
        if (++_framesWithMain < 3) return;  // the main screen has run its first frames
        auto& wallet = ServiceLocator::GetService<CoreTemplate::Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData();
        if (coins > wallet.Money()) wallet.AdjustMoney(coins - wallet.Money(), false);
        ServiceLocator::GetService<PanelManager>().Open<UI::Shop::ShopPanel>();
        Engine::Object::Destroy(gameObject());
    }

private:
    int _framesWithMain = 0;
};

void BuildShopDemo() {
    const std::string& a = DemoRegistry::Argument();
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
    opener->AddComponent<ShopDemoOpener>()->coins = coins;
    rt->Scenes().DontDestroyOnLoad(opener);
    CoreTemplate::Scripts::Core::GameBoot::Boot(*rt);
}

}  // namespace

SLURP_DEMO("shop", "the game with the skin shop open (argument: coins to have)", BuildShopDemo);

}  // namespace Slurp::App
