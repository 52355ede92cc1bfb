#include "gameplay/LevelLink.h"

#include "engine/core/Immortal.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "hud/targets/TargetPanel.h"
#include "levels/LevelSpawner.h"

namespace Gameplay {

namespace {
// The scene's object of type T, looked up again at most every SearchInterval frames while there
// is none: a scene search walks every object, far too much for every physics step (scenes
// without a level, such as demos and benchmarks, would pay it every frame).
constexpr uint64_t SearchInterval = 30;
template <class T>
T* Cached() {
    static Engine::Immortal<Engine::Ref<T>> storage;
    Engine::Ref<T>& cached = *storage;
    static uint64_t lastSearch = UINT64_MAX;
    if (cached) return cached.Get();
    const uint64_t frame = Engine::Time::FrameCount();
    if (lastSearch != UINT64_MAX && frame >= lastSearch && frame - lastSearch < SearchInterval) return nullptr;
    lastSearch = frame;
    cached = Engine::FindObjectOfType<T>(true);
    return cached.Get();
}
LevelSpawner* Spawner() { return Cached<LevelSpawner>(); }
}  // namespace

bool LevelLink::GameStarted() {
    LevelSpawner* s = Spawner();
    return s ? s->GameStarted() : _gameStarted;
}

bool LevelLink::LevelFinished() {
    LevelSpawner* s = Spawner();
    return s ? s->LevelFinished() : _levelFinished;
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
    if (auto* panel = Cached<UI::TargetPanel>()) panel->ProcessTarget(worldPosition, name);
}

void LevelLink::SetGameStarted(bool value) { _gameStarted = value; }
void LevelLink::SetLevelFinished(bool value) { _levelFinished = value; }
void LevelLink::ResetLocal() {
    _gameStarted = false;
    _levelFinished = false;
    _coins = 0;
}

}  // namespace Gameplay
