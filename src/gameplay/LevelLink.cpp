#include "gameplay/LevelLink.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "levels/LevelSpawner.h"

namespace Gameplay {

namespace {
// The scene's level spawner, looked up at most once per frame while there is none (a scene
// search costs too much for every physics step of every object).
LevelSpawner* Spawner() {
    static Engine::Ref<LevelSpawner> cached;
    static uint64_t lastSearch = UINT64_MAX;
    if (cached) return cached.Get();
    const uint64_t frame = Engine::Time::FrameCount();
    if (frame == lastSearch) return nullptr;
    lastSearch = frame;
    cached = Engine::FindObjectOfType<LevelSpawner>(true);
    return cached.Get();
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

int LevelLink::Coins() {
    LevelSpawner* s = Spawner();
    return s ? s->Coins() : _coins;
}

void LevelLink::AddCoins(int amount) {
    if (LevelSpawner* s = Spawner()) s->SetCoins(s->Coins() + amount);
    else _coins += amount;
}

void LevelLink::ProcessTarget(const Engine::Vector3&, const std::string&) {}

void LevelLink::SetGameStarted(bool value) { _gameStarted = value; }
void LevelLink::SetLevelFinished(bool value) { _levelFinished = value; }
void LevelLink::ResetLocal() {
    _gameStarted = false;
    _levelFinished = false;
    _coins = 0;
}

}  // namespace Gameplay
