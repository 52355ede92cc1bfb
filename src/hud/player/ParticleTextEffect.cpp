#include "hud/player/ParticleTextEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace UI {

SLURP_COMPONENT(ParticleTextEffect, "ParticleTextEffect");

void ParticleTextEffect::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "text", text);
    Engine::Field(v, "rotation", rotation);
    Engine::Field(v, "size", size);
    Engine::Field(v, "lifetime", lifetime);
    Engine::Field(v, "label", label);
    Engine::Field(v, "rise", rise);
    Engine::Field(v, "lift", lift);
}

void ParticleTextEffect::Start() {
    // UpdateText may have run before Start, so a label that is already showing a phrase stays on.
    if (label && !Showing()) label->gameObject()->SetActive(false);
}

void ParticleTextEffect::UpdateText(const std::string& newText, std::optional<float> newRotation, std::optional<float> newSize,
                                    std::optional<float> newLifetime) {
    text = newText;
    if (newRotation) rotation = *newRotation;
    if (newSize) size = *newSize;
    if (newLifetime) lifetime = *newLifetime;
    // Lean about the view axis: a positive lean tips the top toward +x.
    transform()->SetLocalRotation(Engine::Quat::Euler(0.0f, 0.0f, -rotation));
    _age = 0.0f;
    if (!label) return;
    label->SetText(text);
    label->gameObject()->SetActive(true);
    Place();
}

void ParticleTextEffect::LateUpdate() {
    if (!Showing()) return;
    _age += Engine::Time::DeltaTime();
    if (!Showing()) {
        if (label) label->gameObject()->SetActive(false);
        return;
    }
    Place();
}

void ParticleTextEffect::OnDisable() {
    if (label) label->gameObject()->SetActive(false);
    _age = 1e9f;
}

// A bite at the edge of the view would put the phrase half off the screen, or under a notch:
// the phrase's rectangle at scale `s`, turned by its lean, is moved inside the safe area.
Engine::Vector2 ParticleTextEffect::InsideSafeArea(Engine::Vector2 centre, const Engine::RectTransform& rt, float s,
                                                   float unit) const {
    const Engine::Vector2 box(std::max(rt.SizeDelta().x, label->PreferredWidth()), std::max(rt.SizeDelta().y, label->PreferredHeight()));
    const Engine::Vector2 half = 0.5f * s * box;
    const float lean = rotation * 0.017453292519943295f;
    const float c = std::fabs(std::cos(lean)), n = std::fabs(std::sin(lean));
    const Engine::Vector2 reach(half.x * c + half.y * n, half.x * n + half.y * c);
    const Engine::Vector4 safe = Engine::Screen::SafeArea() / unit;  // x, y from the bottom, width, height
    auto keep = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : 0.5f * (lo + hi); };
    return {keep(centre.x, safe.x + reach.x, safe.x + safe.z - reach.x), keep(centre.y, safe.y + reach.y, safe.y + safe.w - reach.y)};
}

// Pops in over the first fifth (overshooting a little), climbs steadily, fades in the last 40%.
void ParticleTextEffect::Place() {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!label || !camera) return;
    const Engine::Vector3 anchor = transform()->Position() + Engine::Vector3(0.0f, lift * transform()->LossyScale().y, 0.0f);
    const Engine::Vector3 screen = camera->WorldToScreenPoint(anchor);
    Engine::GameObject* shown = label->gameObject();
    if (screen.z <= 0.0f) {  // behind the camera
        shown->SetActive(false);
        return;
    }
    shown->SetActive(true);
    const float life = std::max(lifetime, 1e-3f);
    const float t = std::clamp(_age / life, 0.0f, 1.0f);
    // The label sits on a root canvas, whose rectangle starts at the screen's lower-left corner:
    // anchored there, its anchored position is the screen point in canvas units.
    Engine::Transform* parent = label->transform()->Parent();
    const float unit = parent && std::abs(parent->LossyScale().y) > 0.0f ? std::abs(parent->LossyScale().y) : 1.0f;
    Engine::Transform* lt = label->transform();
    const float popIn = std::min(1.0f, t / 0.2f);
    const float s = size * (0.4f + 0.6f * popIn + 0.25f * std::sin(popIn * 3.14159265f));
    if (auto* rt = label->GetComponent<Engine::RectTransform>()) {
        rt->SetAnchors(Engine::Vector2(0.0f), Engine::Vector2(0.0f));
        rt->SetAnchoredPosition(InsideSafeArea(Engine::Vector2(screen.x / unit, screen.y / unit + rise * t), *rt, s, unit));
    }
    lt->SetLocalScale(Engine::Vector3(s, s, 1.0f));
    lt->SetLocalRotation(Engine::Quat::Euler(0.0f, 0.0f, -rotation));
    label->SetAlpha(t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
}

}  // namespace UI
