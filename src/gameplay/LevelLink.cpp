#include "gameplay/LevelLink.h"

#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"

namespace Gameplay {

namespace {
// The scene's spawner and target panel, by the handles their scene keeps: the spawner's
// singleton slot (claimed when it wakes, empty once it is destroyed) and the panel manager
// registered for the loaded game scene. Nothing is remembered here between scenes or engines.
LevelSpawner* Spawner() { return LevelSpawner::Existing(); }
template <class T>
T* ScenePanel() {
    using Scripts::Core::ServiceLocator;
    using Scripts::UI::Core::Panels::PanelManager;
    if (!ServiceLocator::IsRegistered<PanelManager>()) return nullptr;
    auto& panels = ServiceLocator::GetService<PanelManager>();
    return panels.HasPanel<T>() ? panels.GetPanel<T>() : nullptr;
}
}  // namespace

bool LevelLink::GameStarted() {
    LevelSpawner* s = Spawner();
    return s ? s->GameStarted() : _gameStarted;
}

bool LevelLink::LevelFinished() {
    LevelSpawner* s = Spawner();
    return s ? s->LevelFinished() : _levelFinished;
}

bool LevelLink::CountdownWaiting() {
    LevelSpawner* s = Spawner();
    if (!s || !s->GameStarted()) return false;
    const UI::TimerPanel* timer = ScenePanel<UI::TimerPanel>();
    return timer && timer->WaitingToStart();
}

int LevelLink::Coins() {
    LevelSpawner* s = Spawner();
    return s ? s->Coins() : _coins;
}

void LevelLink::AddCoins(int amount) {
    if (LevelSpawner* s = Spawner()) s->SetCoins(s->Coins() + amount);
    else _coins += amount;
}

void LevelLink::ProcessTarget(const Engine::Vector3& worldPosition, const std::string& name) {
    if (auto* panel = ScenePanel<UI::TargetPanel>()) panel->ProcessTarget(worldPosition, name);
}

void LevelLink::SetGameStarted(bool value) { _gameStarted = value; }
void LevelLink::SetLevelFinished(bool value) { _levelFinished = value; }
void LevelLink::ResetLocal() {
    _gameStarted = false;
    _levelFinished = false;
    _coins = 0;
}

}  // namespace Gameplay
