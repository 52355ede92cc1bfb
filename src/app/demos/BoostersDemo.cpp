// `slurp --demo boosters NAME`: the game at a level chosen for one booster moment, driven as a
// finger would, for a look at it (and screenshots). It writes the save: give it a scratch
// --data-dir.
//   "grant"   level 3's first load: the free-grant pop-up over the main screen
//   "offer"   level 5 started: the free Magnet with its badge, arrow and dim
//   "buy"     level 6 started with no Enlarge and 250 coins: the buy pop-up
//   "running" level 9 started with stock: the free Freeze, Enlarge and Magnet running
//   "markers" level 8 started with Compass stock: the Compass used, markers at the edges
#include <string>

#include "app/Demos.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/offers/GetBonusPanel.h"
#include "hud/timer/BoostPanel.h"
#include "screens/MainPanel.h"

namespace Slurp::App {

namespace {

using namespace Engine;

UI::CounterButtonBase* ButtonOf(Data::BoosterType type) {
    auto* strip = FindObjectOfType<UI::BoostPanel>(true);
    if (!strip) return nullptr;
    for (auto& ref : strip->buttons)
        if (auto* b = dynamic_cast<UI::CounterButtonBase*>(ref.Get()); b && b->BoosterType() == type) return b;
    return nullptr;
}

void Press(Data::BoosterType type) {
    if (auto* b = ButtonOf(type)) b->GetComponent<Button>()->Click();
}

class BoostersDemoDriver : public Behaviour {
public:
    std::string moment;
    void Update() override {
        auto* controller = FindObjectOfType<Scripts::Core::SceneController>(true);
        auto* main = FindObjectOfType<Panels::MainPanel>(true);
        if (!controller || controller->IsLoading() || !main) return;
        ++_frames;
        if (moment == "grant") return;
        if (_frames == 20) {
            if (auto* grant = FindObjectOfType<UI::GetBonusPanel>(false); grant && grant->IsOpen()) grant->Close();
        }
        if (_frames == 30) main->StartGame();
        if (_frames == 60) Act();
    }

private:
    void Act() {
        using Data::BoosterType;
        if (moment == "buy") Press(BoosterType::Enlarge);
        else if (moment == "running") {
            Press(BoosterType::Freeze);  // the free one
            Press(BoosterType::Enlarge);
            Press(BoosterType::Magnet);
        } else if (moment == "markers") Press(BoosterType::Compass);
    }
    int _frames = 0;
};

struct Moment {
    const char* name;
    int level;
};

void Build() {
    std::string moment = DemoRegistry::Argument().empty() ? "offer" : DemoRegistry::Argument();
    int level = 0;
    for (Moment m : {Moment{"grant", 3}, Moment{"offer", 5}, Moment{"buy", 6}, Moment{"running", 9}, Moment{"markers", 8}})
        if (moment == m.name) level = m.level;
    if (!level) {
        Log::Warning("boosters demo: no moment \"" + moment + "\" (grant, offer, buy, running, markers)");
        moment = "offer";
        level = 5;
    }
    SaveStore::Save("level", level);
    SaveStore::Save("displayLevel", level);
    SaveStore::Save("Enlarge", moment == "buy" ? 0 : 3);
    SaveStore::Save("Magnet", 2);
    SaveStore::Save("Compass", 3);
    Scripts::Core::GameBoot::Boot(*Runtime::Current());
    GameObject* go = GameObject::Create("BoostersDemo");
    Runtime::Current()->Scenes().DontDestroyOnLoad(go);
    go->AddComponent<BoostersDemoDriver>()->moment = moment;
    if (moment == "buy") {
        // The wallet loads with the scene; top it up once it exists.
        struct TopUp : Behaviour {
            bool done = false;
            void Update() override {
                using Scripts::Core::ServiceLocator;
                using Scripts::Core::Saves::CurrencySaveManager;
                if (done || !ServiceLocator::IsRegistered<CurrencySaveManager>()) return;
                ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().AdjustMoney(250, false);
                done = true;
            }
        };
        go->AddComponent<TopUp>();
    }
}

}  // namespace

SLURP_DEMO("boosters", "a booster moment at its level: grant, offer, buy, running or markers", Build);

}  // namespace Slurp::App
