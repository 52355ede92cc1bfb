#pragma once
// A game-scene slice for level tests: a fresh data folder, the core statics emptied, a panel
// manager that knows a timer panel and a target panel, memory analytics, and helpers to build
// generators on the real item templates.
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/services/Analytics.h"
#include "gameplay/edibles/Edible.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"
#include "levels/generation/PatternGenerator.h"

namespace Slurp::Test {

class LevelTest : public CoreTest {
protected:
    using PanelManager = Scripts::UI::Core::Panels::PanelManager;
    using ServiceLocator = Scripts::Core::ServiceLocator;

    LevelTest() : analytics(Engine::Analytics::UseMemoryBackend()) {}

    // Timer and target panels registered with a panel manager, plus a wallet.
    void MakeHud() {
        timer = Make("TimerPanel")->AddComponent<UI::TimerPanel>();
        targets = Make("TargetPanel")->AddComponent<UI::TargetPanel>();
        targets->targetTemplate = Engine::Resources::Load<Engine::Template>("Level/Hud/TargetCard");
        std::vector<Scripts::UI::Core::Panels::Panel*> panels{timer, targets};
        ServiceLocator::RegisterService<PanelManager>(std::make_shared<PanelManager>(panels));
        ServiceLocator::RegisterService<Scripts::Core::Saves::CurrencySaveManager>(
            std::make_shared<Scripts::Core::Saves::CurrencySaveManager>());
    }

    // A spawner whose fields are set before its creation step runs.
    Gameplay::LevelSpawner* MakeSpawner(int level, bool custom, Generation::PackType pack = Generation::PackType::Test) {
        Engine::GameObject* g = Make("LevelSpawner");
        g->SetActive(false);
        auto* spawner = g->AddComponent<Gameplay::LevelSpawner>();
        spawner->levelNumber = level;
        spawner->customLevel = custom;
        spawner->itemFolder = pack;
        g->SetActive(true);
        return spawner;
    }

    // A generator object with an item template of the test pack, not yet generated.
    Generation::PatternGenerator* MakeGenerator(Generation::PatternType type, const std::string& item = "Maki") {
        auto* g = Make("Group")->AddComponent<Generation::PatternGenerator>();
        g->patternType = type;
        g->itemTemplate = Engine::Resources::Load<Engine::Template>("Items/Test/" + item);
        return g;
    }

    static std::vector<Engine::GameObject*> Items(Generation::PatternGenerator* g) {
        std::vector<Engine::GameObject*> out;
        for (Engine::Transform* t : g->transform()->Children()) out.push_back(t->gameObject());
        return out;
    }

    Engine::MemoryAnalytics& analytics;
    UI::TimerPanel* timer = nullptr;
    UI::TargetPanel* targets = nullptr;
};

}  // namespace Slurp::Test
