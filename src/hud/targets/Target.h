#pragma once
// One card of the target panel: the target's icon and how many are still to collect. The card
// object is named after the target. A finished card shows its check mark and takes its done
// colour, so it reads as done from both sides while it spins away.
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class Target : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Label> counter;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::GameObject> done;               // the finished mark (a check badge)
    Engine::Color doneColor{0.72f, 0.93f, 0.6f, 1.0f};  // the card's own image once finished

    Target() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Null until Setup ran (a card whose icon failed to load never gets one).
    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    std::shared_ptr<Engine::Sprite> Sprite() const { return image ? image->GetSprite() : nullptr; }
    int Count() const { return _count; }
    // How many the card asked for at Setup.
    int Required() const { return _required; }

    void Setup(std::shared_ptr<Engine::Sprite> sprite, int count);
    void Refresh();
    // One fewer; true when none is left.
    bool Decrease();
    void Done();
    // Shows or hides the icon and the finished mark together (the card's back while it spins).
    void ToggleFront(bool toggle);

    // The count pulse and the slide to its slot; each replaces the one before, so neither
    // piles up on the card (the panel kills them by these handles, not by target).
    Engine::Tween& PulseTween() { return _pulse; }
    Engine::Tween& SlideTween() { return _slide; }

private:
    int _count{};
    Engine::Ref<Engine::RectTransform> _rectTransform{};
    Engine::Tween _pulse{};
    Engine::Tween _slide{};
    int _required = 0;
};

}  // namespace UI
