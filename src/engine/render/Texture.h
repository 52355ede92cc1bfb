#pragma once
// A 2D texture: RGBA8 pixels on the CPU, uploaded by the renderer on first use and again
// whenever `Version()` changes (font atlases grow, render textures are drawn into on the GPU).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height) { Resize(width, height); }
    // Frees the GPU copy through the renderer's hook (no GL here; null when no renderer runs).
    ~Texture() override {
        if (gpuHandle && ReleaseGpuHook) ReleaseGpuHook(gpuHandle);
    }
    // A copy holds the same pixels and gets its own GPU copy on first use.
    Texture(const Texture& other)
        : Asset(other),
          filter(other.filter),
          wrap(other.wrap),
          mipmaps(other.mipmaps),
          _width(other._width),
          _height(other._height),
          _pixels(other._pixels) {}
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Row-major RGBA8, top row first; Width()*Height()*4 bytes.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& EditPixels() {
        ++_version;
        return _pixels;
    }
    void Resize(int width, int height) {
        _width = width;
        _height = height;
        _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        ++_version;
    }
    // Changes whenever the pixels change; the renderer re-uploads on a new version.
    uint32_t Version() const { return _version; }
    // Unique for the process (a texture freed and another made at the same address differ).
    uint64_t Serial() const { return _serial; }
    void MarkChanged() { ++_version; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;

    // Renderer-owned GPU object name (0 until uploaded) and the version it holds.
    mutable uint32_t gpuHandle = 0;
    mutable uint32_t gpuVersion = 0;
    // Set by the GL renderer while it runs: queues a texture name for deletion.
    static inline void (*ReleaseGpuHook)(uint32_t handle) = nullptr;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 1;
    uint64_t _serial = NextSerial();
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
};

}  // namespace Engine
