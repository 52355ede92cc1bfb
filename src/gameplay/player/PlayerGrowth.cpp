// Player: experience, level steps, growth of scale and speed, and the Enlarge booster.
#include <cmath>

#include "core/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/feedback/OutlineManager.h"
#include "gameplay/haptics/Haptics.h"
#include "gameplay/player/Player.h"
#include "hud/player/PlayerPanel.h"

namespace Gameplay {

// The cost of leaving `level`: 50 at level 1, 70 at 2, 130 at 3, 230 at 4. Level 1 agrees with the
// initial `_nextLevelXp`.
int Player::CalculateExpForLevel(int level) { return 20 * (level - 1) * (level - 1) + 50; }

// The level steps run one by one, but the scale and camera move once for the total. At level 1
// with 0 xp, a gain of 130 pays 50, then 70, and ends at level 3 with 10 left and Grow(2).
void Player::AddExperience(float xp) {
    _currentXp += xp;
    if (xp >= 0.0f && _currentXp >= _nextLevelXp) {
        int n = 0;
        while (_currentXp >= _nextLevelXp) {
            LevelUp();
            ++n;
        }
        if (levelUpVfx) levelUpVfx->SetActive(true);
        Grow(n);
    } else if (xp < 0.0f && _currentXp < 0.0f) {
        int n = 0;
        do {
            if (_level <= 1) break;
            LevelDown();
            ++n;
        } while (_currentXp < 0.0f);
        if (n >= 1) Shrink(n);
    }
    if (_playerPanel) _playerPanel->UpdateXp(_currentXp, _nextLevelXp, xp);
}

// Mid-tween the goal counts, not the scale on screen: a step taken at 1.4 on the way to 2 aims for
// 3, not 2.4.
Engine::Vector3 Player::ScaleTarget() const { return _growthTween.IsActive() ? _scaleTarget : transform()->LocalScale(); }

// One target, one tween: a level step while an earlier growth tween runs moves the target by
// whole units and restarts the tween from the scale reached so far, so the slime always ends at
// exactly one unit per level however the steps overlap.
void Player::TweenScaleTo(const Engine::Vector3& target) {
    if (_growthTween.IsActive()) _growthTween.Kill();
    _scaleTarget = target;
    Engine::Ref<Player> self(this);
    // Speed follows the scale, so it is recomputed only once the growth has finished.
    _growthTween = Engine::DOScale(transform(), target, 0.75f).OnComplete([self] {
        if (self) self->ChangeSettings();
    });
}

void Player::Grow(int steps) {
    TweenScaleTo(ScaleTarget() + Engine::Vector3(static_cast<float>(steps)));
    CameraFollow::I()->MoveBack(steps);
}

void Player::Shrink(int steps) {
    TweenScaleTo(ScaleTarget() - Engine::Vector3(static_cast<float>(steps)));
    CameraFollow::I()->MoveForward(steps);
}

void Player::LevelUp() {
    ++_level;
    if (_playerPanel) _playerPanel->UpdateLevel(_level);
    // Pays the cost of the level being left, so it must come before `_nextLevelXp` is replaced.
    // Called with too little experience, the new level starts at 0.
    if (_currentXp >= _nextLevelXp) _currentXp -= _nextLevelXp;
    else _currentXp = 0.0f;
    _nextLevelXp = static_cast<float>(CalculateExpForLevel(_level));
    if (_playerPanel) _playerPanel->UpdateXp(_currentXp, _nextLevelXp, 0.0f);
    if (_outlineManager) _outlineManager->CheckInitialColliders();
    Haptics::PlayHaptic(Engine::HapticPreset::HeavyImpact, false);
    if (levelUpSound && !Scripts::Core::AudioManager::I()->SoundOff()) levelUpSound->Play();
}

void Player::LevelDown() {
    --_level;
    _nextLevelXp = static_cast<float>(CalculateExpForLevel(_level));
    // Refunds the cost of the level just re-entered, the reverse of LevelUp: -40 on dropping to
    // level 2 becomes 30.
    _currentXp += _nextLevelXp;
    if (_playerPanel) {
        _playerPanel->UpdateLevel(_level);
        _playerPanel->UpdateXp(_currentXp, _nextLevelXp, 0.0f);
    }
    if (_outlineManager) _outlineManager->CheckInitialColliders();
}

void Player::ChangeSettings() {
    const float s = transform()->LocalScale().x;
    _currentSpeed = movementSpeed * std::pow(s, speedIncreaseCoefficient);
}

void Player::Enlarge() {
    // Exactly enough for two levels, leaving only the fraction of the current xp. At level 2 with
    // 20 xp the grant is 70 + 130 - 20 = 180, which ends at level 4 with 0; taking 180 back
    // returns to level 2 with 20.
    _calculateExpForLevel =
        CalculateExpForLevel(_level) + CalculateExpForLevel(_level + 1) - static_cast<int>(std::trunc(_currentXp));
    AddExperience(static_cast<float>(_calculateExpForLevel));
}

void Player::FinishEnlarge() { AddExperience(-static_cast<float>(_calculateExpForLevel)); }

}  // namespace Gameplay
