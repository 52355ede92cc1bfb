#include "engine/ui/Sprite.h"

#include "engine/render/PngFile.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/Resources.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, const Vector4& border) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // The size is read before the next line moves the pointer away.
    s->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, const Vector4& border) {
    // Through the resource store: one decode for every image and every scene showing the
    // picture, and one copy of it in the UI pictures page.
    if (Resources::Exists<Texture>(assetPath)) {
        auto tex = Resources::Load<Texture>(assetPath);
        if (!tex) return nullptr;  // the loader named the file
        auto s = FromTexture(std::const_pointer_cast<Texture>(tex), border);
        s->SetPath(assetPath);
        return s;
    }
    // Missing (or refused): the file reader says so, naming it.
    std::vector<uint8_t> bytes;
    if (!AssetFiles::ReadFile(assetPath, bytes)) return nullptr;
    auto tex = PngFile::Decode(bytes.data(), bytes.size(), assetPath);
    if (!tex) return nullptr;  // named the file
    tex->SetPath(assetPath);
    auto s = FromTexture(tex, border);
    s->SetPath(assetPath);
    return s;
}

Vector4 Sprite::Uv() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 1, 1, 0};
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // A 32 x 32 region at (0, 64) of a 128 x 128 texture gives (0, 0.75, 0.25, 0.5).
    return {rect.x / tw, (rect.y + rect.height) / th, (rect.x + rect.width) / tw, rect.y / th};
}

}  // namespace Engine
