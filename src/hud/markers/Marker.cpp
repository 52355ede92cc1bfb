#include "hud/markers/Marker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace UI {

void Marker::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "markerImage", markerImage);
    Engine::Field(v, "iconImage", iconImage);
}

void Marker::Awake() {
    _rectTransform = Engine::Ref<Engine::RectTransform>(GetComponent<Engine::RectTransform>());
    _cameraMain = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
}

void Marker::Setup(Engine::Transform* target, std::shared_ptr<Engine::Sprite> sprite) {
    SetTarget(target);
    if (iconImage) iconImage->SetSprite(std::move(sprite));
}

// Switches the images and leaves the object active, because LateUpdate must keep running to bring
// the marker back.
void Marker::Show(bool shown) {
    if (markerImage) markerImage->SetEnabled(shown);
    if (iconImage) iconImage->SetEnabled(shown);
}

bool Marker::Place(Engine::Vector3 v, float aspect, Engine::Vector2& anchor, float& angleDegrees) {
    const bool behind = v.z <= 0.0f;
    if (!behind && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) return false;
    Engine::Vector2 d(v.x - 0.5f, v.y - 0.5f);
    if (behind) {
        // The projection mirrors points behind the camera through the centre: undo that, and
        // push the point out to the edge (mirrored back it may land inside the view).
        d = -d;
        const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
        if (reach < 1e-6f) d = Engine::Vector2(0.0f, -0.5f);  // straight behind: toward the bottom
        else if (reach < 0.5f) d *= 0.5f / reach;
    }
    const float k = std::min(aspect * SpreadPerAspect, MaxSpread);
    anchor.x = std::clamp(0.5f + d.x, MinX, MaxX);
    anchor.y = std::clamp(0.5f + d.y, 0.5f - k, 0.5f + k);
    // The turn is taken on the screen, in pixels: viewport units stretch the width to the height,
    // which on a tall phone turned a marker off a corner some 15 degrees from its target.
    angleDegrees = std::atan2(d.y, d.x * aspect) * 57.29577951308232f;
    return true;
}

void Marker::LateUpdate() {
    Engine::Transform* target = _target.Get();
    if (!target || !target->gameObject()->activeInHierarchy()) {
        Show(false);
        return;
    }
    if (!_cameraMain) _cameraMain = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
    Engine::Camera* camera = _cameraMain.Get();
    if (!camera) return;
    Engine::Vector3 p = target->Position();
    Engine::Vector3 v = camera->WorldToViewportPoint(Engine::Vector3(p.x, 0.0f, p.z));
    const float aspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(std::max(1, Engine::Screen::Height()));
    Engine::Vector2 anchor;
    float angle = 0.0f;
    if (!Place(v, aspect, anchor, angle)) {
        Show(false);
        return;
    }
    Show(true);
    if (Engine::RectTransform* rt = _rectTransform.Get()) rt->SetAnchors(anchor, anchor);
    transform()->SetLocalRotation(Engine::Quat::Euler(Engine::Vector3(0.0f, 0.0f, angle)));
    if (iconImage) iconImage->transform()->SetRotation(Engine::Quat::Identity());
}

}  // namespace UI

SLURP_COMPONENT(UI::Marker, "Marker");
