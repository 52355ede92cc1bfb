#pragma once
// One texture holding the UI's procedural shapes (a white block, an anti-aliased disc for
// rounded rectangles and circles, a soft shadow) and every font glyph, so a screen of panels,
// buttons and labels draws from a single texture in very few draw calls. The page keeps one
// coverage byte per pixel (TextureFormat::Alpha8), sampled as white with that alpha: the
// renderer's usual texture x vertex colour gives the label colour. Small sprite pictures (icons) are copied into a second page the first time they
// are drawn, so a screen's runs of pictures draw in one call whatever file each came from.
//
// The atlas grows by doubling (up to MaxSize); a growth changes every region's texture
// coordinates, and running out at MaxSize clears it. Both bump Generation(): meshes built with
// an older generation must be rebuilt; glyph caches are emptied on a new ResetCount().
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class UiAtlas {
public:
    static constexpr int InitialSize = 1024;
    static constexpr int MaxSize = 4096;
    static constexpr int ShapeSize = 128;  // the disc and shadow textures, pixels
    static constexpr int ShadowBlur = 40;  // pixels of falloff in the shadow shape

    // `pixels` false: the pages keep their layout (blocks, sizes, generations) but no pixels,
    // for runs where nothing draws them (no renderer).
    explicit UiAtlas(bool pixels = true);

    const std::shared_ptr<Texture>& TexturePtr() const { return _texture; }
    const Texture* GetTexture() const { return _texture.get(); }
    uint32_t Generation() const { return _generation; }
    uint32_t ResetCount() const { return _resets; }
    // Rows of the glyph page taken so far (shapes and glyphs), for benchmarks.
    int UsedHeight() const { return _shelfY + _shelfH; }

    // Reserves a w x h block (a gutter is kept around it). False when it cannot fit even in
    // an emptied atlas of MaxSize.
    bool Allocate(int w, int h, int& x, int& y);
    // Writes coverage, one byte per pixel (the page's own format).
    void WriteAlpha(int x, int y, int w, int h, const uint8_t* alpha);

    // The pictures page holding a picture's copy, and the copy's texture coordinates there
    // (Sprite::Uv's convention), copied in on first use and again when its pixels change. Null
    // for pictures that stay on their own texture: render targets, pictures larger than
    // MaxPackedSize, nearest or repeat sampling, or a full page. Pictures have a page of their
    // own, so they never take the glyphs' room (nor make the glyph page clear).
    const Texture* Packed(const Texture& picture, Vector4& uv);
    static constexpr int MaxPackedSize = 512;
    const Texture* PicturesTexture() const { return _pictures.get(); }

    // Normalised coordinates of a pixel block (see Sprite::Uv for the convention).
    Vector4 Uv(int x, int y, int w, int h) const;
    Vector2 WhiteUv() const;

    // Shapes as sprites (their texture is this atlas). The rounded sprite is a disc with a
    // 9-slice border of half its size: sliced with corners of r units it is a rounded
    // rectangle of radius r; drawn whole it is a circle.
    const std::shared_ptr<Sprite>& Rounded() const { return _rounded; }
    const std::shared_ptr<Sprite>& Shadow() const { return _shadow; }

private:
    void Clear();
    void AddShapes();
    bool TryAllocate(int w, int h, int& x, int& y);
    void Grow();
    void WriteRgba(int x, int y, const Texture& picture);

    std::shared_ptr<Texture> _texture;
    std::shared_ptr<Texture> _pictures;  // made on the first picture
    int _pictureShelfX = 0, _pictureShelfY = 0, _pictureShelfH = 0;
    std::shared_ptr<Sprite> _rounded, _shadow;
    int _whiteX = 0, _whiteY = 0;
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    uint32_t _generation = 1;
    uint32_t _resets = 0;
    bool _pixels = true;
    struct PackedPicture {
        uint64_t serial;
        uint32_t version;
        int x, y;  // -1: does not fit
    };
    std::unordered_map<const Texture*, PackedPicture> _packed;
};

}  // namespace Engine
