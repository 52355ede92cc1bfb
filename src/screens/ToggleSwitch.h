#pragma once
// The look of an on/off switch, read at a glance: a track that is green when on and grey when
// off, a round knob that slides to the right when on, and "ON"/"OFF" on the free side. It
// follows its Toggle (on the same object) every frame, on real time, so it also animates in
// a paused game and follows changes made from code without a notification.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class ToggleSwitch : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> track;
    Engine::Ref<Engine::RectTransform> knob;
    Engine::Ref<Engine::Label> stateText;  // may be absent
    Engine::Color onColor = Engine::Color(0.36f, 0.83f, 0.31f, 1.0f);
    Engine::Color offColor = Engine::Color(0.79f, 0.77f, 0.84f, 1.0f);
    float knobTravel = 60.0f;  // UI units from the centre to either end
    float slideSeconds = 0.12f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    // 0 off .. 1 on, as drawn now.
    float Position() const { return _position; }

private:
    bool TargetOn() const;
    void Draw();

    float _position{-1.0f};  // -1: not drawn yet
};

}  // namespace UI
