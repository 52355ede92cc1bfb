#pragma once
// Scales a canvas with the screen: the reference resolution fits the screen by width (match 0),
// by height (match 1) or in between, blended in log space so that halving one side and doubling
// the other cancel out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout is authored for
    float matchWidthOrHeight = 0.0f;                // 0 = width, 1 = height
    void VisitFields(FieldVisitor& v) override;

    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = Mathf::Clamp01(m); }
    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(const Vector2& r) { referenceResolution = r; }

    // Screen pixels per reference unit for a screen of this size; 1 for a degenerate reference.
    float ScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace Engine
