/*
 * Makes sprites from picture files or existing textures and turns a sprite's pixel region into
 * texture coordinates; loading passes through FromTexture, which sets the region to the whole
 * texture.
 */
#include "engine/ui/Sprite.h"

#include <stb/stb_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/UiAssets.h"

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
    std::vector<uint8_t> bytes;
    if (!UiAssets::ReadFile(assetPath, bytes)) return nullptr;
    int w = 0, h = 0, n = 0;
    // The final 4 makes the decoder give four channels whatever the file holds; the w * h * 4 copy
    // below relies on it.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        Log::Error("Sprite: cannot decode \"" + assetPath + "\": " + stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    std::memcpy(tex->EditPixels().data(), px, static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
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
