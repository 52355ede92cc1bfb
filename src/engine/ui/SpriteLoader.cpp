// Sprites load from PNG files through the resource store ("Icons/Sushi/Maki"), sharing the
// texture that Resources::Load<Texture> caches for the same path.
#include "engine/assets/Resources.h"
#include "engine/ui/Sprite.h"

namespace Engine {
namespace {

const bool s_registered = Resources::RegisterLoader<Sprite>({".png"}, [](const AssetLoadContext& c) -> std::shared_ptr<Sprite> {
    std::shared_ptr<const Texture> texture = Resources::Load<Texture>(c.path);
    if (!texture) return nullptr;  // the texture loader named the file
    // Sprites draw from the texture; the GPU upload state is the renderer's (mutable) business.
    auto sprite = Sprite::FromTexture(std::const_pointer_cast<Texture>(texture));
    if (sprite) sprite->SetPath(c.path);
    return sprite;
});

}  // namespace
}  // namespace Engine
