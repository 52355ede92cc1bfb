/*
 * Runs an edible item from its resting arrangement to being eaten by the slime. A trigger contact
 * either catches the item, if the player's level allows it, or makes the slime struggle. Catching
 * frees the item from its holder and from physics and sets a flag; from then on Update pulls it
 * towards the mouth, starts the shrinking and finally pays out the rewards. The Magnet's active
 * flag changes several of these steps, so its state matters both at contact and during the pull.
 */
#include "gameplay/edibles/Edible.h"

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

void Edible::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag(PlayerTag)) return;
    // While the Magnet is active, an item too big to eat is ignored instead of causing a struggle.
    if (Player::I()->CanEat(level)) {
        Catch(other);
    } else if (!UI::MagnetButton::Active) {
        Player::I()->Struggle();
    }
}

void Edible::OnTriggerStay(Engine::Collider& other) {
    if (!other.CompareTag(PlayerTag) || Player::I()->CanEat(level) || UI::MagnetButton::Active) return;
    // Contact that goes on repeats the struggle each time the summed delta times use up 0.5
    // seconds. The timer is not reset when contact ends, so the remainder carries over to the next
    // touch.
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
    // Points from the mouth to the spot on the slime's bounds nearest the item. A positive dot
    // product means that spot lies on the mouth's down side: with down at (0, -1, 0) and d at
    // (0.8, -0.6, 0) it is 0.6, so the flag is set. Without a mouth, the player's position and
    // world down stand in.
    const Engine::Vector3 d = Engine::Vec3::Normalized(other.ClosestPointOnBounds(position) - mouthPosition);
    _horizontalEating = glm::dot(d, mouthDown) > 0.0f;
    DetachFromMovingHolder();
    _isMovingToPlayer = true;
    // With the collider off and the body frozen, physics does not push against the positions
    // PullStep writes.
    if (_collider) _collider->SetEnabled(false);
    FixStackItem();
}

// Whatever keeps moving the object (its hop, the train it rides) stops once it is caught, and
// the object leaves its holder, keeping its place: left running, it put the object back on its
// path every frame and the pull never brought it to the mouth (a hopping item on a still plate,
// a train car).
void Edible::DetachFromMovingHolder() {
    bool mover = false;
    for (const auto& c : gameObject()->Components()) {
        const std::string& type = c->Type().name;
        if (type != InfiniteJumpType && type != SplineFollowerType && type != SplinePositionerType) continue;
        if (auto* b = dynamic_cast<Engine::Behaviour*>(c.get())) b->SetEnabled(false);
        mover = true;
    }
    // An item without any of these movers keeps its parent.
    if (mover) transform()->SetParent(nullptr, true);
}

void Edible::PullStep() {
    Player* player = Player::I();
    Engine::Transform* mouth = player->Mouth();
    const Engine::Vector3 from = transform()->Position();
    const Engine::Vector3 to = mouth ? mouth->Position() : player->transform()->Position();
    // The pull speeds up with the player's level, and MoveTowards stops at the mouth instead of
    // overshooting.
    const float step = Engine::Time::DeltaTime() * static_cast<float>(player->Level()) * Speed;
    transform()->SetPosition(Engine::Vec3::MoveTowards(from, to, step));
    // Measured from the position before this step, so an item that has just arrived is normally
    // eaten on the next frame.
    const float dist = Engine::Vec3::Distance(from, to);
    const float ownLevel = static_cast<float>(level);
    // Without the Magnet the shrinking starts on the first pull step. With it, the item keeps its
    // size until it is near: a level 2 item shrinks below a distance of 1.1 and is eaten below
    // 0.2. The level must be above zero, or the eating distance is never reached.
    if (!_scaleDown && (!UI::MagnetButton::Active || dist < ownLevel * 0.55f)) StartSwallowing();
    if (dist < ownLevel * 0.1f) Eat();
}

void Edible::StartSwallowing() {
    // The flag keeps the tween, animation and sound to one start per item, although PullStep runs
    // every frame.
    _scaleDown = true;
    Engine::DOScale(transform(), 0.0f, 0.15f);
    if (!UI::MagnetButton::Active) Player::I()->EatingAnimation(_horizontalEating);
    PitchController::I()->PlaySoundWithPitch();
}

void Edible::Eat() {
    Haptics::PlayHaptic(Engine::HapticPreset::LightImpact, true);
    Player::I()->AddExperience(xp);
    if (UI::OmNomText* words = UI::OmNomText::Current()) words->Bite();
    LevelLink::AddCoins(level);
    // The moving flag is never cleared here, so it is the deactivation that ends the pull and
    // keeps the rewards from being paid again.
    gameObject()->SetActive(false);
}

}  // namespace Gameplay
