#pragma once
// On-screen joystick: put it on a touch area (a RectTransform with a raycast image, often
// transparent); `background` and `handle` are its images. When a finger lands on the area the
// background appears under it; dragging moves the handle up to the background's radius times
// `handleRange`. Horizontal()/Vertical() are -1..1, 0 inside `deadZone` (a fraction of the
// radius) and 0 when untouched. The first finger owns the stick until it lifts.
//
// FloatingJoystick stays where the finger landed; DynamicJoystick follows the finger once it
// goes past `moveThreshold` radii. Release() acts as if the finger lifted. Disabling the
// component releases it; show and hide by activating its object.
//
// SetExternalInput feeds a direction from elsewhere (arrow keys / WASD on the desktop): while
// it is non-zero it replaces the touch input.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Joystick : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1.0f;  // handle travel in background radii
    float deadZone = 0.1f;     // 0..1 of the radius
    bool hideWhenReleased = true;
    void VisitFields(FieldVisitor& v) override;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool IsHeld() const { return _pointer >= 0; }

    void Release();
    // Fixed kind: the background rests at its authored place, always shown, and a finger
    // anywhere on the area steers from there.
    void SetFixedCentre(bool fixed);
    bool FixedCentre() const { return _fixedCentre; }
    // Left-handed layout: the fixed kind's rest spot is mirrored about the middle of the touch
    // area (anchors, pivot and horizontal offset), like the HUD's buttons.
    void SetRestMirrored(bool mirrored);
    bool RestMirrored() const { return _restMirrored; }
    // The player's stick size (a factor on the background's scale) and sensitivity (input is
    // multiplied by it, then clamped to 1: above 1 full speed comes with less travel). Shared
    // by every stick, like the other settings caches.
    static void SetComfort(float sizeScale, float sensitivity);
    static float SizeScale();
    static float Sensitivity();
    void OnPointerUp(PointerEventData& e) override;
    void SetExternalInput(const Vector2& v) { _external = v; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Joystick() = default;
    // How far past the rim the background follows the finger; < 0: it never moves.
    virtual float FollowThreshold() const { return -1.0f; }
    float RadiusPixels() const;

private:
    void MoveHandle(const Vector2& screen);
    void ShowBackground(bool show);
    Vector2 KeptInside(const Vector2& centre) const;

    Vector2 _input{};
    Vector2 _external{};
    Vector2 _centre{};
    int _pointer{-1};
    bool _fixedCentre = false;
    bool _restMirrored = false;
    Vector3 _restScale{1.0f};  // the background's authored scale, before the size setting
    Vector2 _restPosition{0.0f};  // and its authored anchored position (where the fixed kind sits)
    Vector2 _restAnchorMin{0.5f}, _restAnchorMax{0.5f}, _restPivot{0.5f};
    bool _restScaleKnown = false;
    void ApplySize();
    void PlaceAtRest();
};

class FloatingJoystick : public Joystick {
public:
    FloatingJoystick() = default;
};

class DynamicJoystick : public Joystick {
public:
    DynamicJoystick() = default;
    float moveThreshold = 1.0f;  // radii
    void VisitFields(FieldVisitor& v) override;

protected:
    float FollowThreshold() const override { return moveThreshold; }
};

}  // namespace Engine
