#include "gameplay/edibles/Edible.h"
#include "core/saves/Records.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "gameplay/LevelLink.h"
#include "gameplay/haptics/Haptics.h"
#include "gameplay/haptics/PitchController.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"
#include "hud/player/OmNomText.h"
#include "levels/album/Album.h"

namespace Gameplay {

SLURP_COMPONENT(Edible, "Edible");

const char* const Edible::OutlineWidth = "_OutlineWidth";

namespace {
constexpr const char* PlayerTag = "Player";
// Component name of the pattern generator's hopping animation on moving holders.
constexpr const char* InfiniteJumpType = "InfiniteJump";
// These names are compared with Type().name in DetachFromMovingHolder. If a component is renamed
// without changing its string here, it keeps running on a caught item.
constexpr const char* SplineFollowerType = "SplineFollower";
constexpr const char* SplinePositionerType = "SplinePositioner";
}  // namespace

void Edible::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "level", level);
    Engine::Field(v, "xp", xp);
    Engine::Field(v, "renderer", _renderer);
}

void Edible::Awake() {
    _collider = GetComponentInChildren<Engine::Collider>(true);
    _rb = GetComponent<Engine::Rigidbody>();
    // A renderer already set through the visited field is kept; the search only fills a gap.
    if (!_renderer) _renderer = GetComponentInChildren<Engine::Renderer>(true);
}

// Looks the body up again while none is cached, which covers calls made before Awake or a body
// added later.
Engine::Rigidbody* Edible::Rb() {
    if (!_rb) _rb = GetComponent<Engine::Rigidbody>();
    return _rb.Get();
}

// ---- outline ----------------------------------------------------------------------------

void Edible::SetOutlineWidth(float width) {
    // The first width stays until RemoveOutline; another call with a different width changes
    // nothing.
    if (_outlined) return;
    _outlined = true;
    if (Engine::Material* m = _renderer ? _renderer->GetMaterial() : nullptr)
        m->SetFloat(Engine::Material::OutlineWidthId(), width);
}

void Edible::RemoveOutline() {
    if (!_outlined) return;
    _outlined = false;
    if (Engine::Material* m = _renderer ? _renderer->GetMaterial() : nullptr)
        m->SetFloat(Engine::Material::OutlineWidthId(), 0.0f);
}

// ---- arrangements -----------------------------------------------------------------------

void Edible::Stack() {
    // Only vertical movement stays free, so a stacked item can drop straight down but not slide or
    // tip. Update lifts the limits once it really falls.
    stack = true;
    if (Engine::Rigidbody* rb = Rb())
        rb->SetConstraints(Engine::RigidbodyConstraints::FreezePositionX | Engine::RigidbodyConstraints::FreezePositionZ |
                           Engine::RigidbodyConstraints::FreezeRotation);
}

// The strong drag holds the pile steady at first. After two seconds the item is marked for
// UpdateDamping, but the drag stays at 20 until that method sees enough spin to lower it.
void Edible::Pyramid() {
    if (Engine::Rigidbody* rb = Rb()) {
        rb->SetDrag(20.0f);
        rb->SetAngularDrag(20.0f);
    }
    Invoke("RemoveConstraints", 2.0f, [this] { RemoveConstraints(); });
}

// Only sets the flag that UpdateDamping tests; the body's constraints are left as they are.
void Edible::RemoveConstraints() { pyramidItem = true; }

void Edible::FixStackItem() {
    if (Engine::Rigidbody* rb = Rb()) rb->SetConstraints(Engine::RigidbodyConstraints::FreezeAll);
}

void Edible::ToggleCollider(bool enable) {
    if (_collider) _collider->SetEnabled(enable);
}

// ---- every frame ------------------------------------------------------------------------

void Edible::Update() {
    // Reads the cached body directly, as Rb() would repeat the component search every frame on an
    // item without one.
    if (Engine::Rigidbody* rb = _rb.Get()) {
        const Engine::Vector3 w = rb->AngularVelocity();
        const Engine::Vector3 v = rb->Velocity();
        // Damping is adjusted only on every tenth frame, while the fall test below runs on each
        // one.
        if (++_frameCounter >= 10) {
            _frameCounter = 0;
            UpdateDamping(w);
        }
        // The dot product is the squared speed, so FallThreshold is a squared value too. Clearing
        // the stack flag makes the release happen once.
        if (stack && glm::dot(v, v) > FallThreshold) {
            rb->SetConstraints(Engine::RigidbodyConstraints::None);
            stack = false;
        }
    }
    if (_isMovingToPlayer) PullStep();
}

// Below a squared spin of 0.15 the last drag is kept. The body is used without a null check, so
// call this only where one is known to exist, as Update does.
void Edible::UpdateDamping(const Engine::Vector3& angularVelocity) {
    const float spin = glm::dot(angularVelocity, angularVelocity);
    if (spin < 0.15f || !pyramidItem) return;
    // From 5 when barely spinning down to 2 at |w|² of 0.5 and above.
    const float t = Engine::Mathf::Clamp01((spin - 0.15f) / 0.35f);
    // For example, a squared spin of 0.325 gives t = 0.5 and a drag of 3.5.
    const float drag = 5.0f - 3.0f * t;
    _rb->SetDrag(drag);
    _rb->SetAngularDrag(drag);
}

// ---- contact with the slime ---------------------------------------------------------------

// Once the level is over (paid, its end screen up) nothing more is caught: a catch then would
// never be swallowed in play, and on a bonus level never paid.
void Edible::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag(PlayerTag) || LevelLink::LevelFinished()) return;
    if (Player::I()->CanEat(level)) {
        Catch(other);
    } else if (!UI::MagnetButton::Active()) {
        Player::I()->Struggle();
    }
}

// Contact that began while the object was too big goes on until either side moves away; the
// slime may grow meanwhile (a bite elsewhere, Enlarge), and then the object is caught at once.
// Catching on entry alone left the slime sitting on food it could eat (an item under it rides
// along and never re-enters).
void Edible::OnTriggerStay(Engine::Collider& other) {
    if (!other.CompareTag(PlayerTag) || LevelLink::LevelFinished()) return;
    if (Player::I()->CanEat(level)) {
        if (!_isMovingToPlayer) Catch(other);
        return;
    }
    if (UI::MagnetButton::Active()) return;
    _struggleTimer -= Engine::Time::DeltaTime();
    if (_struggleTimer <= 0.0f) {
        Player::I()->Struggle();
        _struggleTimer = 0.5f;
    }
}

void Edible::Catch(Engine::Collider& other) {
    const Engine::Vector3 position = transform()->Position();
    LevelLink::ProcessTarget(position, gameObject()->Name());
    Engine::Transform* mouth = Player::I()->Mouth();
    const Engine::Vector3 mouthPosition = mouth ? mouth->Position() : Player::I()->transform()->Position();
    const Engine::Vector3 mouthDown = mouth ? -mouth->Up() : Engine::Vec3::Down;
    const Engine::Vector3 d = Engine::Vec3::Normalized(other.ClosestPointOnBounds(position) - mouthPosition);
    _horizontalEating = glm::dot(d, mouthDown) > 0.0f;
    DetachFromMovingHolder();
    _lastMouthPosition = mouthPosition;
    _isMovingToPlayer = true;
    if (_collider) _collider->SetEnabled(false);
    FixStackItem();
}

// A caught object belongs to the pull: whatever kept moving it (its hop, the train it rides)
// stops, and it leaves its holder, keeping its place. Left running, a mover put the object back
// on its path every frame, and a spinning tray carried it round faster than the pull brought it
// in; either way it never reached the mouth.
void Edible::DetachFromMovingHolder() {
    for (const auto& c : gameObject()->Components()) {
        const std::string& type = c->Type().name;
        if (type != InfiniteJumpType && type != SplineFollowerType && type != SplinePositionerType) continue;
        if (auto* b = dynamic_cast<Engine::Behaviour*>(c.get())) b->SetEnabled(false);
    }
    if (transform()->Parent()) transform()->SetParent(nullptr, true);
}

Engine::Vector3 Edible::MouthPosition() {
    Player* player = Player::I();
    Engine::Transform* mouth = player->Mouth();
    return mouth ? mouth->Position() : player->transform()->Position();
}

// The pull gains on the mouth by the slime's level times Speed every second. A mouth that moves
// away (the slime running on, turning, shrinking back after Enlarge) adds its own way to the
// step: a slime faster than the pull (5 units/s at level 1 against 2) otherwise trailed its
// catch behind it for as long as it kept moving.
void Edible::PullStep() {
    const Engine::Vector3 from = transform()->Position();
    const Engine::Vector3 to = MouthPosition();
    float step = Engine::Time::DeltaTime() * static_cast<float>(Player::I()->Level()) * Speed;
    const Engine::Vector3 toMouth = to - from;
    const float dist = glm::length(toMouth);
    if (dist > 1e-5f) step += std::max(0.0f, glm::dot(to - _lastMouthPosition, toMouth / dist));
    _lastMouthPosition = to;
    transform()->SetPosition(Engine::Vec3::MoveTowards(from, to, step));
    const float ownLevel = static_cast<float>(level);
    if (!_scaleDown && (!UI::MagnetButton::Active() || dist < ownLevel * 0.55f)) StartSwallowing();
    if (dist < ownLevel * 0.1f) Eat();
}

void Edible::SwallowNow() {
    if (_isMovingToPlayer && gameObject()->activeSelf()) Eat();
}

void Edible::StartSwallowing() {
    _scaleDown = true;
    Engine::DOScale(transform(), 0.0f, 0.15f);
    if (!UI::MagnetButton::Active()) Player::I()->EatingAnimation(_horizontalEating);
    PitchController::I()->PlaySoundWithPitch();
}

void Edible::Eat() {
    Haptics::PlayHaptic(Engine::HapticPreset::LightImpact, true);
    Player::I()->AddExperience(xp);
    if (UI::OmNomText* words = UI::OmNomText::Current()) words->Bite();
    LevelLink::AddCoins(level);
    Scripts::Core::Saves::Records::CountEaten();
    Album::Eaten(gameObject()->Name());
    gameObject()->SetActive(false);
}

}  // namespace Gameplay
