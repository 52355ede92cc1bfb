/*
 * Sizes, clears and reads back a texture that can be drawn into, passing the GPU work to the
 * RenderSystem. Clear records its colour before calling the system, so ReadPixels can fill its
 * output from that colour when there is no GPU; SaveToPng builds on ReadPixels.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

namespace {
int ClampSize(int v) { return std::clamp(v, 1, 8192); }
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth) : Texture(ClampSize(width), ClampSize(height)), _depth(depth) {
    // The base already holds the clamped size, so a difference means the request was out of range:
    // 0x9000 becomes 1x8192. SetSize clamps without this warning.
    if (width != Width() || height != Height())
        Log::Warning("RenderTexture size " + std::to_string(width) + "x" + std::to_string(height) + " clamped to " +
                     std::to_string(Width()) + "x" + std::to_string(Height()));
}

RenderTexture::~RenderTexture() {
    // Covers only framebuffer and depth; the base destructor releases the colour texture
    // afterwards.
    if ((gpuFbo || gpuDepth) && ReleaseFboHook) ReleaseFboHook(gpuFbo, gpuDepth);
}

void RenderTexture::SetSize(int width, int height) { Resize(ClampSize(width), ClampSize(height)); }

void RenderTexture::Clear(const Color& color, bool clearDepth) {
    lastClear = color;
    if (auto* rs = RenderSystem::Current()) rs->ClearRenderTexture(*this, color, clearDepth);
}

bool RenderTexture::ReadPixels(Texture& out) {
    if (auto* rs = RenderSystem::Current(); rs && rs->HasGpu()) return rs->ReadRenderTexture(*this, out);
    // No GPU: the picture is what the last clear left.
    if (out.Width() != Width() || out.Height() != Height() || out.Format() != TextureFormat::Rgba8)
        out.Resize(Width(), Height(), TextureFormat::Rgba8);
    // EditPixels also raises the version, so a reused `out` is uploaded again.
    auto& px = out.EditPixels();
    uint8_t c[4];
    // Rounds to nearest: 0.5 gives 127.5, stored as 128.
    for (int i = 0; i < 4; ++i) c[i] = static_cast<uint8_t>(std::lround(std::clamp(lastClear[i], 0.0f, 1.0f) * 255.0f));
    for (size_t i = 0; i < px.size(); i += 4) std::copy(c, c + 4, px.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool RenderTexture::SaveToPng(const std::string& path) {
    Texture image;
    if (!ReadPixels(image)) return false;
    return PngFile::Save(image, path);
}

}  // namespace Engine
