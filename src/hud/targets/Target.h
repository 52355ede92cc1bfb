#pragma once
// One card of the target panel: the target's icon and how many are still to collect. The card
// object is named after the target.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class Target : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Label> counter;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::GameObject> done;  // the finished mark

    Target() = default;
    Target(const Target& o) : Behaviour(o), counter(o.counter), image(o.image), done(o.done) {}
    void VisitFields(Engine::FieldVisitor& v) override;

    // Null until Setup ran (a card whose icon failed to load never gets one).
    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    std::shared_ptr<Engine::Sprite> Sprite() const { return image ? image->GetSprite() : nullptr; }
    int Count() const { return _count; }

    void Setup(std::shared_ptr<Engine::Sprite> sprite, int count);
    void Refresh();
    // One fewer; true when none is left.
    bool Decrease();
    void Done();
    // Shows or hides the icon and the finished mark together (the card's back while it spins).
    void ToggleFront(bool toggle);

private:
    int _count = 0;
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

}  // namespace UI
