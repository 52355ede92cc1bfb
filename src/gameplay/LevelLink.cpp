#include "gameplay/LevelLink.h"

namespace Gameplay {

bool LevelLink::GameStarted() { return _gameStarted; }
bool LevelLink::LevelFinished() { return _levelFinished; }
int LevelLink::Coins() { return _coins; }
void LevelLink::AddCoins(int amount) { _coins += amount; }
void LevelLink::ProcessTarget(const Engine::Vector3&, const std::string&) {}

void LevelLink::SetGameStarted(bool value) { _gameStarted = value; }
void LevelLink::SetLevelFinished(bool value) { _levelFinished = value; }
void LevelLink::ResetLocal() {
    _gameStarted = false;
    _levelFinished = false;
    _coins = 0;
}

}  // namespace Gameplay
