#pragma once
// Shows the skin preview on a screen: while this image is active the stage's preview camera
// draws the "SkinRender" layer into a render texture the size of the image on screen, and the
// image shows that texture; while it is inactive the camera is off (no cost in play).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

namespace UI::Shop {

class SkinPreviewView : public Engine::Behaviour {
public:
    float resolutionScale = 1.0f;  // render texture pixels per screen pixel, authored

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    const std::shared_ptr<Engine::RenderTexture>& Texture() const { return _texture; }

private:
    void Fit();
    std::shared_ptr<Engine::RenderTexture> _texture{};
};

}  // namespace UI::Shop
