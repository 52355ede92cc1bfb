/*
 * Looks up the Image beside it once, in Awake, and hands it the sprite loaded from the authored
 * path.
 */
#include "screens/SpriteImage.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Panels {

SLURP_COMPONENT(SpriteImage, "SpriteImage");

void SpriteImage::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "sprite", sprite);
}

void SpriteImage::Awake() {
    auto* image = GetComponent<Engine::Image>();
    if (!image) {
        Engine::Log::Error("SpriteImage \"" + gameObject()->Name() + "\": no Image on its object for \"" + sprite + "\"");
        return;
    }
    // An empty path is a valid setup: the image is left as it is and nothing is logged.
    if (sprite.empty()) return;
    if (auto s = Engine::Sprite::Load(sprite)) image->SetSprite(std::move(s));
}

}  // namespace Panels
