#pragma once
// A texture the GPU draws into (a camera's target). It can be shown like any texture (materials'
// _BaseMap, UI images) and read back to the CPU. Its rows are stored top row first, like every
// Texture, so read-backs and UVs need no flipping.
//
// Without a GPU (null renderer) a read-back gives the colour the texture was last cleared to.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture : public Texture {
public:
    // Sizes in pixels, clamped to 1..8192.
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;

    const RenderTexture* AsRenderTexture() const override { return this; }
    bool HasDepth() const { return _depth; }
    // Changes the size; the GPU copy is remade on next use.
    void SetSize(int width, int height);

    // Clears colour (and depth) now.
    void Clear(const Color& color, bool clearDepth = true);
    // Reads the whole image into `out` (resized to match). False with an error when the GPU
    // read fails.
    bool ReadPixels(Texture& out);
    // Reads back and writes a PNG file; false with an error naming the file when it cannot.
    bool SaveToPng(const std::string& path);

    // Renderer-owned GL framebuffer and depth buffer (the colour texture is gpuHandle).
    mutable uint32_t gpuFbo = 0, gpuDepth = 0;  // the storage's size is Texture::gpuWidth/gpuHeight
    // Colour of the last clear, what the null renderer reads back.
    Color lastClear{0, 0, 0, 0};
    static inline void (*ReleaseFboHook)(uint32_t fbo, uint32_t depth) = nullptr;

private:
    bool _depth;
};

}  // namespace Engine
