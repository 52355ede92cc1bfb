/*
 * Computes the canvas scale as a weighted geometric mean of the width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"

namespace Engine {

SLURP_COMPONENT(CanvasScaler, "CanvasScaler");

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(int screenWidth, int screenHeight) const {
    // Logarithms need positive ratios, and the divisions below a non-zero reference.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    float logW = std::log2(screenWidth / referenceResolution.x);
    float logH = std::log2(screenHeight / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // A 1080x1920 reference on a 2160x1920 screen gives logs 1 and 0; match 0.5 yields 2^0.5,
    // about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace Engine
