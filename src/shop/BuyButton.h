#pragma once
// The shop's buy button: shows the price, coloured by whether the player can afford it. While
// locked a click shakes it (with the refusal sound) and does nothing else; unlocked it raises
// Click. A shake still running is finished (the button back in its place) before the next one
// starts, so repeated taps never walk the button away.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Signal.h"

namespace UI::Shop {

class BuyButton : public Engine::Behaviour {
public:
    Engine::Signal<> Click;

    // Authored.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Label> text;
    Engine::Color lockColor = Engine::Color::White();
    Engine::Color unlockColor = Engine::Color::White();
    float lockAnimationDuration = 0.4f;  // seconds
    float lockAnimationStrength = 2.0f;  // UI units
    Engine::Ref<Engine::Image> face;     // tinted lockFaceColor / unlockFaceColor (may be none)
    Engine::Color lockFaceColor = Engine::Color::White();
    Engine::Color unlockFaceColor = Engine::Color::White();
    std::shared_ptr<Engine::AudioClip> lockSound;  // played with the shake (may be none)

    BuyButton() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateText(int price);
    void Lock();
    void Unlock();
    bool IsLocked() const { return _isLock; }
    bool IsShaking() const { return _shake.IsActive(); }

private:
    void OnClick();
    bool _isLock{};
    Engine::Tween _shake{};
};

}  // namespace UI::Shop
