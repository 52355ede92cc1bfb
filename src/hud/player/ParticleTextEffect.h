#pragma once
// A short phrase shown in the world: it keeps the phrase and its lean, turns its object by the
// lean, and draws the phrase on `label` (a text label on the HUD canvas) as a billboard that
// stands at this object's world point every frame, so it reads as text in the scene above the
// slime, kept whole inside the screen's safe area. Each new phrase pops in, rises a little and fades out over `lifetime` seconds. A
// particle system on the same object, if any, gives the burst.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace Engine {
class RectTransform;
}

namespace UI {

class ParticleTextEffect : public Engine::Behaviour {
public:
    std::string text;
    float rotation = 0.0f;             // degrees of lean about the view axis, + leans right
    float size = 1.0f;                 // scale of the drawn phrase
    float lifetime = 1.0f;             // seconds
    Engine::Ref<Engine::Label> label;  // the billboard; nothing is drawn without one
    float rise = 70.0f;                // UI units the phrase climbs over its life
    float lift = 0.0f;                 // world height above this object, in its own y scale

    ParticleTextEffect() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    // New phrase and lean; values not given keep what is authored. Restarts the showing.
    void UpdateText(const std::string& newText, std::optional<float> newRotation = std::nullopt,
                    std::optional<float> newSize = std::nullopt, std::optional<float> newLifetime = std::nullopt);
    const std::string& Text() const { return text; }
    float Rotation() const { return rotation; }
    // True while the phrase is on screen.
    bool Showing() const { return _age < lifetime; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Place();
    Engine::Vector2 InsideSafeArea(Engine::Vector2 centre, const Engine::RectTransform& rt, float s, float unit) const;

    float _age{1e9f};
};

}  // namespace UI
