/*
 * Feeds the stage camera's picture into this object's image. OnEnable sizes the texture first,
 * then hands it to the camera and turns the camera on. LateUpdate repeats the sizing, and
 * OnDisable turns the camera off.
 */
#include "shop/SkinPreviewView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shop/SkinPlacement.h"

namespace UI::Shop {

SLURP_COMPONENT(SkinPreviewView, "SkinPreviewView");

void SkinPreviewView::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "resolutionScale", resolutionScale);
}

void SkinPreviewView::OnEnable() {
    Fit();
    auto* placement = Gameplay::SkinPlacement::I();
    if (placement->previewCamera) {
        placement->previewCamera->targetTexture = _texture;
        placement->previewCamera->SetEnabled(true);
    }
}

void SkinPreviewView::OnDisable() {
    // Searches for the stage, inactive ones included, and accepts finding none.
    auto* placement = Engine::FindObjectOfType<Gameplay::SkinPlacement>(true);
    if (placement && placement->previewCamera) placement->previewCamera->SetEnabled(false);
}

void SkinPreviewView::LateUpdate() { Fit(); }

// One texture for the view's life, resized when the image's size on screen changes.
void SkinPreviewView::Fit() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    Engine::UiRect r = rect->WorldRect();
    // At scale 2 a width of 400.4 gives 801 pixels; a rect not laid out yet, with width 0, still
    // gives 16.
    int w = std::clamp(static_cast<int>(std::lround(r.width * resolutionScale)), 16, 2048);
    int h = std::clamp(static_cast<int>(std::lround(r.height * resolutionScale)), 16, 2048);
    if (!_texture) {
        _texture = std::make_shared<Engine::RenderTexture>(w, h);
        _texture->Clear(Engine::Color(0, 0, 0, 0));
        if (auto* image = GetComponent<Engine::Image>()) {
            image->SetSprite(Engine::Sprite::FromTexture(_texture));
            image->SetColor(Engine::Color::White());
        }
    } else if (_texture->Width() != w || _texture->Height() != h) {
        // The texture object stays the same, so the camera's target remains valid; only the sprite
        // is made anew.
        _texture->SetSize(w, h);
        if (auto* image = GetComponent<Engine::Image>()) image->SetSprite(Engine::Sprite::FromTexture(_texture));
    }
}

}  // namespace UI::Shop
