#include "hud/targets/FlyingItemImage.h"

#include <memory>

#include "core/events/EventBuses.h"
#include "core/panels/MyCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "hud/targets/Target.h"

namespace UI {

void FlyingItemImage::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "image", image);
    Engine::Field(v, "endScale", endScale);
}

// A quadratic curve whose control point sits above the midpoint, pushed sideways by `bow`.
Engine::Vector2 FlyingItemImage::ArcPoint(const Engine::Vector2& from, const Engine::Vector2& to, const Engine::Vector2& bow,
                                          float t) {
    const Engine::Vector2 control = (from + to) * 0.5f + bow;
    const float u = 1.0f - t;
    // The curve reaches only half the bow at its middle: from (0, 0) to (200, 0) with a bow of (0,
    // 100), t = 0.5 gives (100, 50).
    return u * u * from + 2.0f * u * t * control + t * t * to;
}

void FlyingItemImage::Activate(const Engine::Vector3& screenPosition, Target* target, Scripts::Core::Pool<FlyingItemImage> pool) {
    if (!Engine::Camera::Main() || !target) return;
    Engine::Transform* canvas = Scripts::UI::Panels::MyCanvas::I()->transform();
    Engine::Transform* t = transform();
    if (t->Parent() != canvas) t->SetParent(canvas, false);
    t->SetAsLastSibling();
    const Engine::Vector2 from(screenPosition.x, screenPosition.y);
    t->SetPosition(Engine::Vector3(from.x, from.y, 0.0f));
    t->SetLocalScale(Engine::Vector3(1.0f));
    Engine::Image* shown = image ? image.Get() : GetComponent<Engine::Image>();
    if (shown) {
        shown->SetSprite(target->Sprite());
        shown->SetAlpha(1.0f);
    }

    // Each icon bows to its own side and height (screen pixels, scaled with the canvas), drawn from
    // the tween library's stream: seeded with the run, and apart from the game's own draws.
    const float unit = canvas->LocalScale().x > 0.0f ? canvas->LocalScale().x : 1.0f;
    Engine::TweenManager* tweens = Engine::TweenManager::Instance("FlyingItemImage");
    const float side = tweens ? tweens->Random().Range(-180.0f, 180.0f) : 0.0f;
    const float lift = tweens ? tweens->Random().Range(0.0f, 160.0f) : 80.0f;
    const Engine::Vector2 bow(side * unit, (JumpPower + lift) * unit);
    const float shrinkTo = endScale;
    std::string name = target->gameObject()->Name();
    Engine::Ref<FlyingItemImage> self(this);
    Engine::Ref<Target> card(target);
    auto progress = std::make_shared<float>(0.0f);
    // It lands on the card's own picture, above the count, so the number stays readable.
    auto landing = [](const Target* on) {
        return Engine::Vector2(on->image ? on->image->transform()->Position() : on->transform()->Position());
    };
    Engine::Vector2 lastEnd(landing(target));
    Engine::Tweens::To(
        this, [progress] { return *progress; },
        [self, card, progress, from, bow, shrinkTo, lastEnd, landing](float p) mutable {
            *progress = p;
            if (!self) return;
            if (card && card->gameObject()->activeInHierarchy()) lastEnd = landing(card.Get());
            const Engine::Vector2 at = ArcPoint(from, lastEnd, bow, p);
            Engine::Transform* tr = self->transform();
            tr->SetPosition(Engine::Vector3(at.x, at.y, 0.0f));
            const float s = 1.0f + (shrinkTo - 1.0f) * p * p;
            tr->SetLocalScale(Engine::Vector3(s, s, 1.0f));
            // The last stretch fades it into the card, so icons arriving
            // together do not stack up over the count.
            if (Engine::Image* img = self->image ? self->image.Get() : self->GetComponent<Engine::Image>())
                img->SetAlpha(p < 0.75f ? 1.0f : 1.0f - 0.8f * (p - 0.75f) / 0.25f);
        },
        1.0f, FlightSeconds)
        .SetEase(Engine::Ease::InOutSine)
        .SetTarget(this)
        .OnComplete([self, name, pool]() mutable {
            Scripts::Events::TargetEventBus::Publish(Scripts::Events::TargetEventType::EdibleCollect, name);
            if (self) pool.Release(self.Get());
        });
}

}  // namespace UI

SLURP_COMPONENT(UI::FlyingItemImage, "FlyingItemImage");
