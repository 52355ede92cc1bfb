/*
 * Turns clicks on a UI button into either a purchase signal or a refusal shake, depending on a
 * lock flag. The owner sets the price text and the lock state separately, in either order, and
 * listens to Click. Clicks are heard only between OnEnable and OnDisable, and the shake handle is
 * shared by the click and the disabling so that at most one shake runs.
 */
#include "shop/BuyButton.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace UI::Shop {

SLURP_COMPONENT(BuyButton, "BuyButton");

void BuyButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "button", button);
    Engine::Field(v, "text", text);
    Engine::Field(v, "lockColor", lockColor);
    Engine::Field(v, "unlockColor", unlockColor);
    Engine::Field(v, "lockAnimationDuration", lockAnimationDuration);
    Engine::Field(v, "lockAnimationStrength", lockAnimationStrength);
    Engine::Field(v, "face", face);
    Engine::Field(v, "lockFaceColor", lockFaceColor);
    Engine::Field(v, "unlockFaceColor", unlockFaceColor);
    Engine::Field(v, "lockSound", lockSound);
}

void BuyButton::OnEnable() {
    if (button) button->onClick.AddListener(this, &BuyButton::OnClick);
}

void BuyButton::OnDisable() {
    if (button) button->onClick.RemoveListener(this, &BuyButton::OnClick);
    // Hidden mid-shake: back in its place for the next time it shows.
    if (_shake.IsActive()) _shake.Complete();
}

void BuyButton::UpdateText(int price) {
    if (text) text->SetText(std::to_string(price));
}

// Changes only the flag and the colours; the button itself stays clickable, because OnClick must
// still run to play the refusal.
void BuyButton::Lock() {
    _isLock = true;
    if (text) text->SetColor(lockColor);
    if (face) face->SetColor(lockFaceColor);
}

void BuyButton::Unlock() {
    _isLock = false;
    if (text) text->SetColor(unlockColor);
    if (face) face->SetColor(unlockFaceColor);
}

void BuyButton::OnClick() {
    // The flag starts false, so a button that was never locked raises Click.
    if (!_isLock) {
        Click.Invoke();
        return;
    }
    if (_shake.IsActive()) _shake.Complete();  // a shake returns the button to its place
    _shake = Engine::DOShakePosition(transform(), lockAnimationDuration, lockAnimationStrength, 10, 90.0f, false, true,
                                     Engine::ShakeRandomness::Full);
    if (lockSound) Scripts::Core::AudioManager::I()->Play2DSound(lockSound, 1.0f, 0.7f);
}

}  // namespace UI::Shop
