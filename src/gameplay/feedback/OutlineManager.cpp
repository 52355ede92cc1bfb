/*
 * Trigger contacts and a one-off overlap query both end in HandleTrigger, which switches an
 * edible's outline on or off. The level is compared only on entering, so an edible that was too
 * big stays plain until a later scan or a new entry.
 */
#include "gameplay/feedback/OutlineManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/player/Player.h"

namespace Gameplay {

SLURP_COMPONENT(OutlineManager, "OutlineManager");

void OutlineManager::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "outlineWidth", outlineWidth);
    Engine::Field(v, "triggerCollider", triggerCollider);
    Engine::Field(v, "on", on);
}

void OutlineManager::Start() {
    if (on) CheckInitialColliders();
}

void OutlineManager::OnTriggerEnter(Engine::Collider& other) { HandleTrigger(other, true); }
void OutlineManager::OnTriggerExit(Engine::Collider& other) { HandleTrigger(other, false); }

void OutlineManager::CheckInitialColliders() {
    if (!triggerCollider) triggerCollider = GetComponent<Engine::SphereCollider>();
    if (!triggerCollider) return;
    const Engine::Vector3 s = transform()->LossyScale();
    // The largest axis scales the radius: 0.5 under a scale of (2, 3, 2) queries 1.5 units.
    const float radius = triggerCollider->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(transform()->Position(), radius)) HandleTrigger(*c, true);
}

void OutlineManager::HandleTrigger(Engine::Collider& other, bool isEntering) {
    if (!on) return;
    Edible* edible = other.gameObject()->GetComponent<Edible>();
    if (!edible) return;
    // Leaving clears the outline without a level test, so it goes even if the slime's level has
    // dropped since.
    if (!isEntering) {
        edible->RemoveOutline();
        return;
    }
    if (Player::I()->Level() >= edible->Level()) edible->SetOutlineWidth(outlineWidth);
}

}  // namespace Gameplay
