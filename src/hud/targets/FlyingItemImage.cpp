#include "hud/targets/FlyingItemImage.h"

#include "core/events/EventBuses.h"
#include "core/panels/MyCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "hud/targets/Target.h"

namespace UI {

void FlyingItemImage::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "image", image);
}

void FlyingItemImage::Activate(const Engine::Vector3& screenPosition, Target* target,
                               CoreTemplate::Scripts::Core::Pool<FlyingItemImage> pool) {
    if (!Engine::Camera::Main() || !target) return;
    Engine::Transform* canvas = CoreTemplate::Scripts::UI::Panels::MyCanvas::I()->transform();
    if (transform()->Parent() != canvas) transform()->SetParent(canvas, false);
    transform()->SetAsLastSibling();
    transform()->SetPosition(Engine::Vector3(screenPosition.x, screenPosition.y, 0.0f));
    Engine::Image* shown = image ? image.Get() : GetComponent<Engine::Image>();
    if (shown) shown->SetSprite(target->Sprite());
    std::string name = target->gameObject()->Name();
    Engine::Vector3 end = target->transform()->Position();
    Engine::Ref<FlyingItemImage> self(this);
    Engine::DOJump(transform(), end, JumpPower, 1, FlightSeconds).SetTarget(this).OnComplete([self, name, pool]() mutable {
        CoreTemplate::Scripts::Events::TargetEventBus::Publish(CoreTemplate::Scripts::Events::TargetEventType::EdibleCollect, name);
        if (self) pool.Release(self.Get());
    });
}

}  // namespace UI

SLURP_COMPONENT(UI::FlyingItemImage, "FlyingItemImage");
