#include "hud/player/OmNomText.h"

#include "core/extensions/ListExtensions.h"
#include "engine/text/Strings.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/player/Player.h"

namespace UI {

SLURP_COMPONENT(OmNomText, "OmNomText");

void OmNomText::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "omNomText", omNomText);
    Engine::Field(v, "onNomTexts", onNomTexts);
    Engine::Field(v, "minInterval", minInterval);
    Engine::Field(v, "levelUpText", levelUpText);
}

void OmNomText::Awake() {
    Singleton::Awake();
    // The first instance to wake keeps the slot, and OnDestroy clears it only for that instance,
    // so a duplicate going away leaves it set.
    if (!s_current) s_current = this;
}

void OmNomText::OnDestroy() {
    if (s_current.Get() == this) s_current = nullptr;
}

void OmNomText::Say() { SayAt(Engine::Random::Range(-0.3f, 0.3f)); }

void OmNomText::SayAt(float r) {
    if (onNomTexts.empty()) SayPhrase(r, omNomText ? omNomText->Text() : std::string());
    else SayPhrase(r, Scripts::Extensions::ListExtensions::GetRandom(onNomTexts));
}

void OmNomText::Bite() {
    if (Engine::Time::TimeSinceStart() - _lastSaid < static_cast<double>(minInterval)) return;
    Say();
}

void OmNomText::LevelUp() { SayPhrase(0.0f, levelUpText); }

void OmNomText::SayPhrase(float r, const std::string& authored) {
    // The authored phrases are string-table keys; a phrase that is no key is shown as written.
    const std::string phrase = Engine::Strings::Has(authored) ? Engine::Strings::Get(authored) : authored;
    _lastSaid = Engine::Time::TimeSinceStart();
    ++_said;
    // While the slime strains, the place over its head is the struggle badge's: a bite's phrase
    // is held back there (counted as said, so the pace of the phrases stays as it was).
    Gameplay::Player* player = Gameplay::Player::I();
    if (authored != levelUpText && player->IsStruggling()) return;
    const float t = Engine::Mathf::Clamp01((r + 0.3f) / 0.6f);
    Engine::Transform* slime = player->transform();
    const Engine::Vector3 scale = slime->LocalScale();
    Engine::Transform* self = transform();
    self->SetPosition(slime->Position() + Engine::Vector3(r * scale.x, 0.5f * scale.y, 0.0f));
    self->SetLocalScale(scale);
    self->SetRotation(slime->Rotation());
    if (!omNomText) return;
    omNomText->UpdateText(phrase, 70.0f * t - 35.0f);
    if (auto* particles = omNomText->GetComponent<Engine::ParticleSystem>()) {
        particles->Clear();
        particles->Play();
    }
}

}  // namespace UI
