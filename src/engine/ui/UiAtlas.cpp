#include "engine/ui/internal/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

static constexpr int Gutter = 1;  // empty pixels around each block so linear filtering never bleeds

UiAtlas::UiAtlas(bool pixels) : _texture(std::make_shared<Texture>(InitialSize, InitialSize, TextureFormat::Alpha8)), _pixels(pixels) {
    _texture->SetPath("UI atlas");
    if (!_pixels) _texture->KeepSizeOnly();
    _texture->Reserve(MaxSize);
    _rounded = std::make_shared<Sprite>();
    _shadow = std::make_shared<Sprite>();
    AddShapes();
}

void UiAtlas::Clear() {
    std::fill(_texture->EditPixels().begin(), _texture->EditPixels().end(), uint8_t{0});
    _shelfX = _shelfY = _shelfH = 0;
    ++_resets;
    ++_generation;
    AddShapes();
}

// Coverage of a disc of radius r centred in a size x size block; `blur` > 0 gives a soft
// falloff (a shadow) instead of a one-pixel anti-aliased edge.
static std::vector<uint8_t> DiscCoverage(int size, float radius, float blur) {
    std::vector<uint8_t> out(static_cast<size_t>(size) * size);
    float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float a;
            if (blur > 0) {
                float t = Mathf::Clamp01((radius - d) / blur);
                a = t * t * (3 - 2 * t);
            } else {
                a = Mathf::Clamp01(radius - d + 0.5f);
            }
            out[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return out;
}

void UiAtlas::AddShapes() {
    // The shapes go first into an empty page, so they always fit; were the page ever too small,
    // they would overlap at its corner rather than read from anywhere.
    int x = 0, y = 0;
    auto place = [&](int w, int h) {
        if (!TryAllocate(w, h, x, y)) {
            Log::Error("UI atlas: no room for a " + std::to_string(w) + "x" + std::to_string(h) + " shape");
            x = y = 0;
        }
    };
    // A white block; sampling its centre gives plain colour.
    place(4, 4);
    std::vector<uint8_t> white(16, 255);
    WriteAlpha(x, y, 4, 4, white.data());
    _whiteX = x;
    _whiteY = y;

    const float half = ShapeSize * 0.5f;
    place(ShapeSize, ShapeSize);
    auto disc = DiscCoverage(ShapeSize, half - 1.0f, 0.0f);
    WriteAlpha(x, y, ShapeSize, ShapeSize, disc.data());
    _rounded->texture = _texture;
    _rounded->rect = {static_cast<float>(x), static_cast<float>(y), ShapeSize, ShapeSize};
    _rounded->border = Vector4(half);
    _rounded->SetPath("UI/Rounded");

    place(ShapeSize, ShapeSize);
    auto soft = DiscCoverage(ShapeSize, half, static_cast<float>(ShadowBlur));
    WriteAlpha(x, y, ShapeSize, ShapeSize, soft.data());
    _shadow->texture = _texture;
    _shadow->rect = {static_cast<float>(x), static_cast<float>(y), ShapeSize, ShapeSize};
    _shadow->border = Vector4(half);
    _shadow->SetPath("UI/Shadow");
}

// Shelf packing: blocks left to right in rows as tall as their tallest block.
static bool ShelfAllocate(const Texture& t, int& shelfX, int& shelfY, int& shelfH, int w, int h, int& x, int& y) {
    int W = t.Width(), H = t.Height();
    int gw = w + 2 * Gutter, gh = h + 2 * Gutter;
    if (gw > W) return false;
    if (shelfX + gw > W) {  // next shelf
        shelfY += shelfH;
        shelfX = 0;
        shelfH = 0;
    }
    if (shelfY + gh > H) return false;
    x = shelfX + Gutter;
    y = shelfY + Gutter;
    shelfX += gw;
    shelfH = std::max(shelfH, gh);
    return true;
}

bool UiAtlas::TryAllocate(int w, int h, int& x, int& y) {
    return ShelfAllocate(*_texture, _shelfX, _shelfY, _shelfH, w, h, x, y);
}

void UiAtlas::Grow() {
    // Taller only: existing shelves keep their place and the new rows become free space.
    const int nh = _texture->Height() * 2;
    if (nh > MaxSize) return;
    _texture->GrowHeight(nh);
    ++_generation;
}

bool UiAtlas::Allocate(int w, int h, int& x, int& y) {
    if (TryAllocate(w, h, x, y)) return true;
    while (_texture->Height() < MaxSize) {
        Grow();
        if (TryAllocate(w, h, x, y)) return true;
    }
    Clear();
    return TryAllocate(w, h, x, y);
}

void UiAtlas::WriteAlpha(int x, int y, int w, int h, const uint8_t* alpha) {
    auto& px = _texture->EditRows(y, y + h);
    if (px.empty()) return;  // a page without pixels: the block's place is all it keeps
    int W = _texture->Width();
    for (int row = 0; row < h; ++row)
        std::memcpy(&px[static_cast<size_t>(y + row) * W + x], alpha + static_cast<size_t>(row) * w, static_cast<size_t>(w));
}

const Texture* UiAtlas::Packed(const Texture& picture, Vector4& uv) {
    const int w = picture.Width(), h = picture.Height();
    auto it = _packed.find(&picture);
    if (it != _packed.end() && it->second.serial != picture.Serial()) {  // another texture at a freed one's address
        _packed.erase(it);
        it = _packed.end();
    }
    if (it == _packed.end()) {
        if (w <= 0 || h <= 0 || w > MaxPackedSize || h > MaxPackedSize || picture.filter != TextureFilter::Linear ||
            picture.wrap != TextureWrap::Clamp || picture.Format() != TextureFormat::Rgba8 ||
            picture.AsRenderTexture() ||
            picture.Pixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
            return nullptr;
        if (!_pictures) {
            _pictures = std::make_shared<Texture>(InitialSize, InitialSize / 2);
            _pictures->SetPath("UI pictures");
            if (!_pixels) _pictures->KeepSizeOnly();
            _pictures->Reserve(MaxSize);
        }
        PackedPicture p{picture.Serial(), 0, -1, -1};
        bool fits = ShelfAllocate(*_pictures, _pictureShelfX, _pictureShelfY, _pictureShelfH, w, h, p.x, p.y);
        while (!fits && _pictures->Height() < MaxSize) {  // taller only: copies keep their place
            _pictures->GrowHeight(_pictures->Height() * 2);
            fits = ShelfAllocate(*_pictures, _pictureShelfX, _pictureShelfY, _pictureShelfH, w, h, p.x, p.y);
        }
        if (!fits) p.x = p.y = -1;
        it = _packed.emplace(&picture, p).first;
    }
    PackedPicture& p = it->second;
    if (p.x < 0) return nullptr;
    if (p.version != picture.Version()) {
        WriteRgba(p.x, p.y, picture);
        p.version = picture.Version();
        // The page holds the copy now; a picture decoded from a file decodes again if it is
        // ever needed on its own (drawn off the page, or copied into a page rebuilt later).
        picture.ReleasePixels();
    }
    float tw = static_cast<float>(_pictures->Width()), th = static_cast<float>(_pictures->Height());
    uv = {p.x / tw, (p.y + h) / th, (p.x + w) / tw, p.y / th};
    return _pictures.get();
}

// Copies the picture with its edge pixels repeated into the one-pixel gutter around it, so
// linear filtering at its border reads what clamp-to-edge sampling of the picture would.
void UiAtlas::WriteRgba(int x, int y, const Texture& picture) {
    const int w = picture.Width(), h = picture.Height(), W = _pictures->Width();
    auto& px = _pictures->EditRows(y - Gutter, y + h + Gutter);
    if (px.empty()) return;  // a page without pixels
    const uint8_t* src = picture.Pixels().data();
    for (int row = -Gutter; row < h + Gutter; ++row) {
        const int sr = std::clamp(row, 0, h - 1);
        uint8_t* dst = &px[(static_cast<size_t>(y + row) * W + x) * 4];
        const uint8_t* line = src + static_cast<size_t>(sr) * w * 4;
        std::memcpy(dst, line, static_cast<size_t>(w) * 4);
        for (int g = 1; g <= Gutter; ++g) {
            std::memcpy(dst - g * 4, line, 4);
            std::memcpy(dst + (w - 1 + g) * 4, line + (w - 1) * 4, 4);
        }
    }
}

Vector4 UiAtlas::Uv(int x, int y, int w, int h) const {
    float tw = static_cast<float>(_texture->Width()), th = static_cast<float>(_texture->Height());
    return {x / tw, (y + h) / th, (x + w) / tw, y / th};
}

Vector2 UiAtlas::WhiteUv() const { return {(_whiteX + 2.0f) / _texture->Width(), (_whiteY + 2.0f) / _texture->Height()}; }

}  // namespace Engine
