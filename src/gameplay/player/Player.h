#pragma once
// The slime the player steers (one per game scene, reached as Player::I()).
//
// Moving: every physics step while the level runs, the body's velocity is set from the live
// joystick (full speed whatever the deflection); released, the body coasts to a stop on its own
// damping. The skin model under `slimeContainer` comes from "CharacterSkins/Slime_{n}".
// Growing: eaten objects add experience; each level needs CalculateExpForLevel(level); every
// level step adds 1 to the local scale on each axis and widens the camera. Enlarge lends two
// levels. Struggling against too-big objects flushes the skin red, sweats and shakes the camera.
#include <vector>

#include "core/pools/ObjectPoolManager.h"
#include "core/services/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "gameplay/player/Slime.h"

namespace UI {
class PlayerPanel;
}

namespace Gameplay {

class SlimePart;
class SlimeFace;
class OutlineManager;

class Player : public Scripts::Core::Singleton<Player> {
public:
    // After the pool manager and the panels have woken (same activation), before the save load.
    static constexpr int ExecutionOrder = 100;
    static const char* const EmissionColor;                                   // "_EmissionColor"
    static constexpr Engine::Color StruggleEmission{1.0f, 0.0f, 0.0f, 1.0f};  // the flush's emission
    static constexpr float FlushSeconds = 0.25f;                              // to red, and back

    // --- authored --------------------------------------------------------------------------
    float movementSpeed = 5.0f;             // units per second at scale 1
    float rotationSpeed = 10.0f;            // turn rate factor per second
    float speedIncreaseCoefficient = 1.0f;  // speed = movementSpeed * scale ^ this
    bool trail = false;                     // drop blobs while moving
    float trailSpawnRate = 0.1f;            // seconds between two blobs
    Engine::Ref<Engine::Transform> mouth;
    Engine::Ref<Engine::Transform> slobber;
    Engine::Ref<Engine::GameObject> magnet;
    Engine::Ref<Engine::GameObject> levelUpVfx;
    Engine::Ref<Engine::Transform> slimeContainer;
    Engine::Ref<Engine::GameObject> struggleSweating;
    Engine::Ref<Engine::AudioSource> levelUpSound;
    Engine::Ref<Engine::AudioSource> winSound;
    std::vector<Engine::Ref<Engine::AudioSource>> movementSound;  // played in turn, at least one
    Engine::Ref<Engine::GameObject> levelCompleteVfx;
    Engine::Color struggleColor{1.0f, 0.16f, 0.14f, 1.0f};  // the skin's base colour at full flush

    Player() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // --- movement, skins, level events --------------------------------------------------------
    Engine::Transform* Mouth() const { return mouth.Get(); }
    void ChangeSkin();
    // Dresses the slime in the skin template at `path` ("CharacterSkins/Slime_4"), whatever the
    // skin record says (demos, previews).
    void ChangeSkin(const std::string& path);
    void Change();
    void LevelCompleted();
    void LevelLost();
    void TargetsCompleted();
    void MagnetStarted();
    void MagnetFinished();

    // --- experience and growth -----------------------------------------------------------------
    static int CalculateExpForLevel(int level);
    int Level() const { return _level; }
    void SetLevel(int value) { _level = value; }
    bool CanEat(int level) const { return _level >= level; }
    void AddExperience(float xp);
    void LevelUp();
    void LevelDown();
    void ChangeSettings();
    void Enlarge();
    void FinishEnlarge();

    // --- struggle and eating feedback ----------------------------------------------------------
    void Struggle();
    void StartReturnToInitialColorTween(Engine::Material* material);
    void ResetReturnToInitialColorTween(Engine::Material* material);
    void StopStruggle();
    void EatingAnimation(bool horizontalEating);
    void Slobber();
    SlimeFace* Face() const;
    // The eating exclamation is not shown by the slime.
    void Say() {}

    // --- state for the HUD, tests and tools ------------------------------------------------------
    float CurrentXp() const { return _currentXp; }
    float NextLevelXp() const { return _nextLevelXp; }
    float CurrentSpeed() const { return _currentSpeed; }
    // The local scale growth is heading for: the running growth tween's end, else the scale.
    Engine::Vector3 ScaleTarget() const;
    bool IsRed() const { return _isRed; }
    // 0 the skin's own colours .. 1 the struggle's full red.
    float Flush() const { return _flush; }
    // From a struggle until its flush has faded (the sweat shows meanwhile).
    bool IsStruggling() const { return struggleSweating && struggleSweating->activeSelf(); }
    bool IsMoving() const { return _isMoving; }
    int MoveSoundIndex() const { return _moveSoundIndex; }
    int SlobberCounter() const { return _slobberCounter; }
    int EnlargeExperience() const { return _calculateExpForLevel; }
    Slime* SkinModel() const { return slime.Get(); }
    Engine::Animator* SkinAnimator() const { return animator.Get(); }
    Engine::SkinnedMeshRenderer* SkinRenderer() const { return skinnedMeshRenderer.Get(); }
    const Engine::Color& InitialEmissionColor() const { return _initialEmissionColor; }
    const Engine::Color& InitialBaseColor() const { return _initialBaseColor; }
    Engine::Rigidbody* Body() const { return _rb.Get(); }

private:
    void Move(float h, float v);
    void StopMoving();
    void PlayMovementSound(float dt);
    void TurnTowards(const Engine::Vector3& direction, float dt);
    void KeepInsidePlayArea();
    void SpawnObjectBehindPlayer(float dt);
    void Grow(int steps);
    void TweenScaleTo(const Engine::Vector3& target);
    void Shrink(int steps);
    void TurnAround();
    void SubscribeLevelEvents(bool subscribe);
    std::shared_ptr<Engine::Material> SkinMaterial();
    Engine::Tween FlushTween(const std::shared_ptr<Engine::Material>& material, float to, float seconds);
    void ApplyFlush(Engine::Material& material) const;

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Slime> slime;
    Engine::Ref<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    int _level{1};
    float _currentSpeed{5.0f};
    float _currentXp{};
    float _nextLevelXp{50.0f};
    float _spawnTimer{0.1f};
    Engine::Ref<UI::PlayerPanel> _playerPanel;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Color _initialEmissionColor{0, 0, 0, 1};
    Engine::Color _initialBaseColor{1, 1, 1, 1};
    float _flush{};  // 0 the skin's colours .. 1 the struggle's red
    Engine::Tween _emissionTween;
    Engine::Tween _growthTween;
    Engine::Vector3 _scaleTarget{1.0f};
    bool _isRed{};
    Engine::Ref<OutlineManager> _outlineManager;
    Scripts::Core::Pool<SlimePart> _slimePartPool;
    int _calculateExpForLevel{};
    int _slobberCounter{};
    bool _isMoving{};
    float _moveSoundTimer{0.25f};  // seconds of fast movement until the next sound
    int _moveSoundIndex{};
    bool _subscribed{};
    Engine::Ref<Engine::Transform> _floor;  // the level's walled floor, once found
    int _floorSearch{};                     // physics steps spent looking for it
};

}  // namespace Gameplay
