// Player: creation, movement every physics step, trail, skins and level-event reactions.
// Experience and growth are in PlayerGrowth.cpp, struggle and eating feedback in PlayerFeedback.cpp.
#include "gameplay/player/Player.h"

#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "core/skins/ISkinSelection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "gameplay/LevelLink.h"
#include "gameplay/feedback/OutlineManager.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Slime.h"
#include "gameplay/player/SlimePart.h"
#include "levels/walls/WallSpawner.h"
#include "engine/physics/SphereCollider.h"
#include "hud/boosters/MagnetButton.h"
#include "hud/player/PlayerPanel.h"

namespace Gameplay {

using Scripts::Core::ISkinSelection;
using Scripts::Core::ServiceLocator;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Scripts::UI::Core::Panels::PanelManager;

SLURP_COMPONENT(Player, "Player");

const char* const Player::EmissionColor = "_EmissionColor";

void Player::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "movementSpeed", movementSpeed);
    Engine::Field(v, "rotationSpeed", rotationSpeed);
    Engine::Field(v, "speedIncreaseCoefficient", speedIncreaseCoefficient);
    Engine::Field(v, "trail", trail);
    Engine::Field(v, "trailSpawnRate", trailSpawnRate);
    Engine::Field(v, "mouth", mouth);
    Engine::Field(v, "slobber", slobber);
    Engine::Field(v, "magnet", magnet);
    Engine::Field(v, "levelUpVfx", levelUpVfx);
    Engine::Field(v, "slimeContainer", slimeContainer);
    Engine::Field(v, "struggleSweating", struggleSweating);
    Engine::Field(v, "levelUpSound", levelUpSound);
    Engine::Field(v, "winSound", winSound);
    Engine::Field(v, "movementSound", movementSound);
    Engine::Field(v, "levelCompleteVfx", levelCompleteVfx);
    Engine::Field(v, "struggleColor", struggleColor);
}

// ---- creation ---------------------------------------------------------------------------

void Player::Awake() {
    Singleton::Awake();
    // The base Awake may have asked for this object's removal. Stopping here keeps a second slime
    // from resetting the panel, putting on a skin or subscribing to events.
    if (IsDestroyRequested() || gameObject()->IsDestroyRequested()) return;  // a second slime
    if (ServiceLocator::IsRegistered<PanelManager>())
        _playerPanel = ServiceLocator::GetService<PanelManager>().GetPanel<UI::PlayerPanel>();
    _currentSpeed = movementSpeed;
    // Must come before the panel update below, which shows this value next to the current
    // experience.
    _nextLevelXp = static_cast<float>(CalculateExpForLevel(_level));
    if (_playerPanel) {
        _playerPanel->Setup();
        _playerPanel->UpdateXp(_currentXp, _nextLevelXp, 0.0f);
        _playerPanel->UpdateLevel(_level);
    }
    _spawnTimer = trailSpawnRate;
    _rb = GetComponent<Engine::Rigidbody>();
    _outlineManager = GetComponentInChildren<OutlineManager>(true);
    _slimePartPool = Scripts::Core::ObjectPoolManager::I()->GetPool<SlimePart>("SlimePart");
    if (movementSound.empty()) Engine::Log::Warning("Player " + gameObject()->Name() + ": movementSound is empty");
    // Fills slime, animator and skinnedMeshRenderer. It runs before the subscription, so the first
    // level event already finds the model if its template could be loaded.
    ChangeSkin();
    SubscribeLevelEvents(true);
}

void Player::OnDestroy() {
    if (_subscribed) SubscribeLevelEvents(false);
}

// Subscribing and unsubscribing walk the same table, so the two cannot drift apart: a handler
// added as a row is also removed in OnDestroy.
void Player::SubscribeLevelEvents(bool subscribe) {
    using L = Scripts::Events::Listener<>;
    const std::pair<LevelEventType, L> table[] = {
        {LevelEventType::LevelCompleted, L(this, &Player::LevelCompleted)},
        {LevelEventType::LevelLost, L(this, &Player::LevelLost)},
        {LevelEventType::TargetsCompleted, L(this, &Player::TargetsCompleted)},
        {LevelEventType::EnlargeStart, L(this, &Player::Enlarge)},
        {LevelEventType::EnlargeFinished, L(this, &Player::FinishEnlarge)},
        {LevelEventType::MagnetStarted, L(this, &Player::MagnetStarted)},
        {LevelEventType::MagnetFinished, L(this, &Player::MagnetFinished)},
    };
    for (const auto& [type, listener] : table) {
        if (subscribe) LevelEventBus::Subscribe(type, listener);
        else LevelEventBus::Unsubscribe(type, listener);
    }
    // The shop selected another skin: put it on at once.
    using Scripts::Events::SkinEventBus;
    using Scripts::Events::SkinEventType;
    // ChangeSkin is overloaded; the typed member pointer picks the version without arguments.
    void (Player::*redress)() = &Player::ChangeSkin;
    if (subscribe) SkinEventBus::Subscribe(SkinEventType::SkinSelected, L(this, redress));
    else SkinEventBus::Unsubscribe(SkinEventType::SkinSelected, L(this, redress));
    _subscribed = subscribe;
}

// ---- skins --------------------------------------------------------------------------------

void Player::ChangeSkin() {
    // Stays in force when no skin selection service is registered.
    Enums::CharacterSkin selected = Enums::CharacterSkin::Fourth;
    if (ServiceLocator::IsRegistered<ISkinSelection>())
        selected = ServiceLocator::GetService<ISkinSelection>().SelectedCharacterSkin();
    ChangeSkin(Enums::SkinTemplatePath(selected));
}

// Swaps the visible model. The template and the container are checked before anything is removed,
// so a wrong path leaves the former skin on and its pointers valid.
void Player::ChangeSkin(const std::string& path) {
    auto skin = Engine::Resources::Load<Engine::Template>(path);
    if (!skin || !skin->Root() || !skin->Root()->GetComponent<Slime>()) {
        Engine::Log::Warning("Skin template not found or without a Slime: " + path);
        return;
    }
    // The model lives under its own container: clearing the slime itself would take its mouth,
    // catcher, outline and magnet with it.
    if (!slimeContainer) {
        Engine::Log::Error("Player \"" + gameObject()->Name() + "\" has no slimeContainer; the skin " + path +
                           " is not put on.");
        return;
    }
    // The removal has to be immediate: the loop ends only when ChildCount reaches 0, which a
    // deferred destroy would not bring about within this call.
    while (slimeContainer->ChildCount() > 0)
        Engine::Object::DestroyImmediate(slimeContainer->GetChild(slimeContainer->ChildCount() - 1)->gameObject());
    Engine::GameObject* model =
        Engine::Instantiate(skin->Root(), transform()->Position(), Engine::Quat::Identity(), slimeContainer.Get());
    // These three pointed into the model just destroyed, so they are all fetched anew from the new
    // one.
    slime = model->GetComponent<Slime>();
    animator = model->GetComponentInChildren<Engine::Animator>(true);
    skinnedMeshRenderer = model->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    // The colours a struggle flushes from and fades back to: this skin's, not a former one's.
    if (skinnedMeshRenderer)
        if (Engine::Material* m = skinnedMeshRenderer->GetMaterial()) {
            _initialEmissionColor = m->GetColor(EmissionColor);
            _initialBaseColor = m->GetColor(Engine::Material::BaseColorId());
        }
}

// Steps through skins 3 to 7 in a ring: 3 gives 4, 6 gives 7, and 7 or a value outside the range
// gives 3. If storing the choice throws, ChangeSkin is not reached and the current model stays.
void Player::Change() {
    auto& skins = ServiceLocator::GetService<ISkinSelection>();
    const int current = static_cast<int>(skins.SelectedCharacterSkin());
    const int next = (current >= 3 && current <= 6) ? current + 1 : 3;
    skins.SetSelectedCharacterSkin(static_cast<Enums::CharacterSkin>(next));  // throws when not opened
    ChangeSkin();
}

// ---- movement -----------------------------------------------------------------------------

void Player::FixedUpdate() {
    // Runs ahead of the steering check, so a slime pushed outside is brought back even while input
    // is held off.
    KeepInsidePlayArea();
    // Every input path (touch, mouse, keys, controller, bot) reaches the slime here, so the
    // countdown's wait for the free booster holds for all of them at once.
    if (!LevelLink::Steering()) return;
    Engine::Joystick* stick = MyDynamicJoystick::I()->Joystick();
    const float h = stick ? stick->Horizontal() : 0.0f;
    const float v = stick ? stick->Vertical() : 0.0f;
    // The stick only has to leave exact zero to count as steering; a missing stick reads as zero
    // and so leads to StopMoving.
    if (h == 0.0f && v == 0.0f) StopMoving();
    else Move(h, v);
}

// The walls keep the slime in until it outgrows the gap between them or a growth step pushes it
// through one; then it is set back inside, its edge on the walls' inner face (centred when it is
// wider than the floor). Inside, nothing changes: the walls alone steer the play.
void Player::KeepInsidePlayArea() {
    if (!_rb) return;
    if (!_floor) {
        // Counting from 0, calls 1, 26, 51 and so on search the scene. Once found, the floor is
        // kept and the search is skipped.
        if (++_floorSearch % 25 != 1) return;  // the level may not be built yet: look twice a second
        auto* walls = Engine::FindObjectOfType<Generation::WallSpawner>();
        if (!walls) return;
        _floor = walls->transform();
    }
    auto* body = GetComponent<Engine::SphereCollider>();
    // Without a sphere collider the slime is taken as a ball whose diameter is its x scale.
    const float radius = body ? body->WorldRadius() : 0.5f * transform()->LossyScale().x;
    const Engine::Vector3 centre = _floor->TransformPoint(Generation::WallSpawner::FloorCentre);
    const float inner = Generation::WallSpawner::InnerHalfWidth * _floor->LossyScale().x;  // wall face
    // The farthest the slime's centre may be from the floor's centre on each axis. With inner 5
    // and radius 1, room is 4 and slack 0.05: an offset of 4.04 is left alone, while 4.2 is set
    // back to 4. A radius of 6 gives room 0, which centres the slime.
    const float room = std::max(0.0f, inner - radius);
    const float slack = 0.05f * radius;  // resting against a wall is inside
    Engine::Vector3 p = _rb->Position();
    const float dx = p.x - centre.x, dz = p.z - centre.z;
    if (std::abs(dx) <= room + slack && std::abs(dz) <= room + slack) return;
    // Both axes are clamped even if only one was out; height and velocity stay as they were.
    p.x = centre.x + std::clamp(dx, -room, room);
    p.z = centre.z + std::clamp(dz, -room, room);
    _rb->SetPosition(p);
}

void Player::StopMoving() {
    // While the magnet button is active the flag and the clip stay as they are, so a movement
    // under way turns to idle only on the first step at rest afterwards. The body's velocity is
    // not touched here.
    if (!_isMoving || UI::MagnetButton::Active()) return;
    if (animator) {
        animator->SetBool("Move", false);
        animator->Play("SlimeIdle");
    }
    _isMoving = false;
}

void Player::Move(float h, float v) {
    // With the magnet active the slime still moves below, but the flag stays unset, so the move
    // clip starts on the first steered step after the magnet has ended.
    if (!_isMoving && !UI::MagnetButton::Active()) {
        if (animator) {
            animator->SetBool("Move", true);
            animator->Play("SlimeMove");
        }
        _isMoving = true;
    }
    if (!_rb) return;
    const float dt = Engine::Time::FixedDeltaTime();
    // Read before the new velocity is written, so this is what physics left of the last one. A
    // slime held at a wall measures slow and makes neither sound nor trail, however hard the stick
    // is pushed.
    const float s = glm::length(_rb->Velocity());
    if (s > 0.75f) PlayMovementSound(dt);
    // Only the stick's direction counts, not how far it is pushed: (0.3, 0.4) becomes (0.6, 0.8)
    // and moves at full _currentSpeed. The y of 0 also overwrites any vertical speed on each
    // steered step.
    const Engine::Vector3 d = Engine::Vec3::Normalized(Engine::Vector3(h, 0.0f, v));
    _rb->SetVelocity(d * _currentSpeed);
    // A zero direction gives no heading to turn to.
    if (d == Engine::Vec3::Zero) return;
    TurnTowards(d, dt);
    if (s > 1.0f) SpawnObjectBehindPlayer(dt);
}

void Player::PlayMovementSound(float dt) {
    if (movementSound.empty() || Scripts::Core::AudioManager::I()->SoundOff()) return;
    // Runs down only on steps that reach this point, so slow movement or muted sound pauses it.
    // With a step of 0.02 s, 0.25 s is used up on the 13th step.
    _moveSoundTimer -= dt;
    if (_moveSoundTimer > 0.0f) return;
    // An unset entry is silent but still takes its turn, as timer and index move on regardless.
    // The check for an empty list above protects both this access and the modulo below.
    if (auto& sound = movementSound[static_cast<size_t>(_moveSoundIndex)]) sound->Play();
    _moveSoundTimer = 0.25f;
    _moveSoundIndex = (_moveSoundIndex + 1) % static_cast<int>(movementSound.size());
}

void Player::TurnTowards(const Engine::Vector3& direction, float dt) {
    const Engine::Quaternion from = _rb->Rotation();
    Engine::Quaternion to = Engine::Quat::LookRotation(direction, Engine::Vec3::Up);
    // The share of the remaining turn done in this step, so the turn eases out: a step of 0.02 s
    // at rotationSpeed 10 covers 0.2 of it. The clamp keeps a large product from overshooting the
    // target.
    const float t = Engine::Mathf::Clamp01(dt * rotationSpeed);
    if (glm::dot(from, to) < 0.0f) to = -to;  // the short way, as a component-wise lerp needs
    // Blending component by component shortens the quaternion; normalizing makes it a valid
    // rotation again.
    _rb->SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void Player::SpawnObjectBehindPlayer(float dt) {
    _spawnTimer -= dt;
    // The trail field only switches spawning on or off here; the parts themselves come from the
    // pool.
    if (_spawnTimer > 0.0f || !trail) return;
    if (!_slimePartPool) _slimePartPool = Scripts::Core::ObjectPoolManager::I()->GetPool<SlimePart>("SlimePart");
    if (SlimePart* part = _slimePartPool.Get()) {
        const Engine::Color color = slime ? slime->Color() : Engine::Color::White();
        const Engine::Color emission = slime ? slime->EmissionColor() : Engine::Color::Black();
        part->Activate(transform(), _slimePartPool, _level, color, emission);
    }
    // Restarts even when the pool gave no part, so the next attempt waits a full interval instead
    // of repeating every step.
    _spawnTimer = trailSpawnRate;
}

// ---- level events -------------------------------------------------------------------------

void Player::MagnetStarted() {
    if (magnet) magnet->SetActive(true);
    if (animator) {
        animator->SetBool("Magnet", true);
        animator->Play("Slime1_MagnetAnim");
    }
}

void Player::MagnetFinished() {
    if (magnet) magnet->SetActive(false);
    if (animator) {
        animator->SetBool("Magnet", false);
        animator->Play("SlimeMove");
    }
}

void Player::LevelCompleted() {
    // Needed because neither StopMoving nor a step with steering off clears the velocity that Move
    // wrote last.
    if (_rb) _rb->SetVelocity(Engine::Vec3::Zero);
}

void Player::TargetsCompleted() {
    if (levelCompleteVfx) {
        // Placed before it is activated, so the effect starts where the slime stands now and not
        // where it was last used.
        levelCompleteVfx->transform()->SetPosition(transform()->Position());
        levelCompleteVfx->SetActive(true);
    }
    if (_rb) _rb->SetVelocity(Engine::Vec3::Zero);
    if (animator) animator->SetTrigger("Win");
    if (winSound && !Scripts::Core::AudioManager::I()->SoundOff()) winSound->Play();
    TurnAround();
    UI::MagnetButton::FinishPull();
}

void Player::LevelLost() {
    if (_rb) _rb->SetVelocity(Engine::Vec3::Zero);
    if (animator) animator->SetTrigger("Lose");
    TurnAround();
}

// The target is an absolute yaw of 180 degrees, not a half turn from the current heading: a slime
// at 90 turns by 90, and one already at 180 stays put.
void Player::TurnAround() { Engine::DORotateQuaternion(transform(), Engine::Quat::Euler(0.0f, 180.0f, 0.0f), 0.5f); }

}  // namespace Gameplay
