#pragma once
// One compass marker: while its target is off screen it sits at the screen edge in the
// target's direction, turned to point at it, with the target's icon upright inside. On screen
// (or with its target gone) both images are hidden. A target behind the camera is treated as
// off screen, in its true direction; in a landscape window the marker keeps as far from the
// top and bottom as from the sides.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
}

namespace UI {

class Marker : public Engine::Behaviour {
public:
    static constexpr float MinX = 0.08000001f;  // share of the width kept clear at the sides
    static constexpr float MaxX = 0.92f;
    static constexpr float SpreadPerAspect = 0.42f;  // vertical half-spread per width/height
    static constexpr float MaxSpread = 0.42f;        // the same margin as at the sides

    // Authored.
    Engine::Ref<Engine::Image> markerImage;  // the pointer, drawn pointing right (angle 0)
    Engine::Ref<Engine::Image> iconImage;

    Marker() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    Engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(Engine::Transform* t) { _target = Engine::Ref<Engine::Transform>(t); }
    void Setup(Engine::Transform* target, std::shared_ptr<Engine::Sprite> sprite);

    // Where a marker goes for viewport point `v` of its target on a screen of `aspect`
    // (width / height): false when the target is on screen; else the anchor and the turn in
    // degrees about the screen's z axis.
    static bool Place(Engine::Vector3 v, float aspect, Engine::Vector2& anchor, float& angleDegrees);

    bool Shown() const { return markerImage && markerImage->enabled(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool shown);

    Engine::Ref<Engine::RectTransform> _rectTransform{};
    Engine::Ref<Engine::Transform> _target{};
    Engine::Ref<Engine::Camera> _cameraMain{};
};

}  // namespace UI
