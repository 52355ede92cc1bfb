#pragma once
// A picture for UI images: a region of a texture, with an optional 9-slice border.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    UiRect rect;                 // texture pixels, x/y from the texture's top-left corner
    Vector4 border{0.0f};        // 9-slice insets in texture pixels: left, bottom, right, top
    float pixelsPerUnit = 1.0f;  // texture pixels per UI unit (border sizes on screen)

    // A whole texture as a sprite (null texture gives null).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, const Vector4& border = Vector4(0));
    // Loads a PNG under the assets folder ("UI/Icons/Coin.png"). A missing or unreadable file
    // logs an error naming it and gives null.
    static std::shared_ptr<Sprite> Load(const std::string& assetPath, const Vector4& border = Vector4(0));

    bool HasBorder() const { return border != Vector4(0.0f); }
    // Texture coordinates of the region: (u0, v0) lower-left, (u1, v1) upper-right, with v
    // measured from the texture's top row as UiVertex expects.
    Vector4 Uv() const;
};

}  // namespace Engine
