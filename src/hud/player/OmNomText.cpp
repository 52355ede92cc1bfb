#include "hud/player/OmNomText.h"

#include "core/extensions/ListExtensions.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/player/Player.h"

namespace UI {

SLURP_COMPONENT(OmNomText, "OmNomText");

void OmNomText::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "omNomText", omNomText);
    Engine::Field(v, "onNomTexts", onNomTexts);
}

void OmNomText::Say() { SayAt(Engine::Random::Range(-0.3f, 0.3f)); }

void OmNomText::SayAt(float r) {
    const float t = Engine::Mathf::Clamp01((r + 0.3f) / 0.6f);
    Engine::Transform* slime = Gameplay::Player::I()->transform();
    const Engine::Vector3 scale = slime->LocalScale();
    Engine::Transform* self = transform();
    self->SetPosition(slime->Position() + Engine::Vector3(r * scale.x, 0.5f * scale.y, 0.0f));
    self->SetLocalScale(scale);
    self->SetRotation(slime->Rotation());
    if (!omNomText) return;
    if (!onNomTexts.empty()) {
        const std::string phrase = CoreTemplate::Scripts::Extensions::ListExtensions::GetRandom(onNomTexts);
        omNomText->UpdateText(phrase, 70.0f * t - 35.0f);
    }
    if (auto* particles = omNomText->GetComponent<Engine::ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
}

}  // namespace UI
