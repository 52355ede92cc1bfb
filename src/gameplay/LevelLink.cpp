/*
 * Every read looks up the current level spawner afresh and uses its answer, or a static fallback
 * when there is none. The timer and target panels are looked up per call in the same way.
 * LinkProgress passes the same numbers out through the service locator, registered by Offer and
 * taken back by Withdraw.
 */
#include "gameplay/LevelLink.h"

#include <memory>

#include "core/panels/PanelManager.h"
#include "core/services/ILevelProgress.h"
#include "core/services/ServiceLocator.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"

namespace Gameplay {

namespace {
using Scripts::Core::ILevelProgress;
using Scripts::Core::ServiceLocator;

LevelSpawner* Spawner() { return LevelSpawner::Existing(); }
// Null when no panel manager is registered or it lacks this panel, so callers must test the
// result.
template <class T>
T* ScenePanel() {
    using Scripts::UI::Core::Panels::PanelManager;
    if (!ServiceLocator::IsRegistered<PanelManager>()) return nullptr;
    auto& panels = ServiceLocator::GetService<PanelManager>();
    return panels.HasPanel<T>() ? panels.GetPanel<T>() : nullptr;
}

// The level's numbers for the libraries beside the game, answered here like every other
// reader's. It remembers which spawner offered it, so that only that one withdraws it.
class LinkProgress : public ILevelProgress {
public:
    explicit LinkProgress(LevelSpawner& spawner) : _spawner(&spawner) {}
    // Goes through LevelLink rather than `_spawner`, which serves only as the identity that
    // Withdraw compares.
    int LevelNumber() const override { return LevelLink::LevelNumber(); }
    int DisplayLevelNumber() const override { return LevelLink::DisplayLevelNumber(); }
    const LevelSpawner* OfferedBy() const { return _spawner.Get(); }

private:
    Engine::Ref<LevelSpawner> _spawner;
};
}  // namespace

int LevelLink::LevelNumber() {
    LevelSpawner* s = Spawner();
    return s ? s->LevelNumber() : LocalLevelNumber;
}

int LevelLink::DisplayLevelNumber() {
    LevelSpawner* s = Spawner();
    return s ? s->DisplayLevelNumber() : LocalLevelNumber;
}

bool LevelLink::BonusLevel() {
    LevelSpawner* s = Spawner();
    return s && s->BonusLevel();
}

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
    // Before the start this is false even if the timer waits; without a timer panel it is false
    // too, so steering is not held up.
    if (!s || !s->GameStarted()) return false;
    const UI::TimerPanel* timer = ScenePanel<UI::TimerPanel>();
    return timer && timer->WaitingToStart();
}

int LevelLink::Coins() {
    LevelSpawner* s = Spawner();
    return s ? s->Coins() : _coins;
}

void LevelLink::AddCoins(int amount) {
    // Only one count changes: with a spawner at 7 coins, adding 3 sets it to 10 and leaves
    // `_coins` alone.
    if (LevelSpawner* s = Spawner()) s->SetCoins(s->Coins() + amount);
    else _coins += amount;
}

void LevelLink::ProcessTarget(const Engine::Vector3& worldPosition, const std::string& name) {
    if (auto* panel = ScenePanel<UI::TargetPanel>()) panel->ProcessTarget(worldPosition, name);
}

void LevelLink::Offer(LevelSpawner& spawner) {
    ServiceLocator::RegisterService<ILevelProgress>(std::make_shared<LinkProgress>(spawner));
}

void LevelLink::Withdraw(const LevelSpawner& spawner) {
    // The cast relies on the registered service being the LinkProgress that Offer makes. If
    // another spawner's offer is registered, the addresses differ and it stays.
    if (ServiceLocator::IsRegistered<ILevelProgress>() &&
        static_cast<LinkProgress&>(ServiceLocator::GetService<ILevelProgress>()).OfferedBy() == &spawner)
        ServiceLocator::UnregisterService<ILevelProgress>();
}

void LevelLink::SetGameStarted(bool value) { _gameStarted = value; }
void LevelLink::SetLevelFinished(bool value) { _levelFinished = value; }
// Clears only the fallbacks, which are static and outlive a scene; a spawner's own values are
// untouched.
void LevelLink::ResetLocal() {
    _gameStarted = false;
    _levelFinished = false;
    _coins = 0;
}

}  // namespace Gameplay
