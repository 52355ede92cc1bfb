#pragma once
// A 2D texture: pixels on the CPU (RGBA8, or one coverage byte per pixel for glyph pages),
// uploaded by the renderer on first use and again whenever `Version()` changes (font atlases
// grow, render textures are drawn into on the GPU).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };
// Rgba8: four bytes a pixel. Alpha8: one byte a pixel, sampled as white with that alpha, so a
// page of glyphs and shapes costs a quarter and draws like its RGBA form.
enum class TextureFormat { Rgba8, Alpha8 };

class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8) { Resize(width, height, format); }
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
          _format(other._format),
          _width(other._width),
          _height(other._height),
          _pixels(other._pixels) {}
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    // Row-major, top row first; Width()*Height()*BytesPerPixel() bytes.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& EditPixels() {
        ++_version;
        MarkRows(0, _height);
        return _pixels;
    }
    // Like EditPixels for a caller that changes only rows [y0, y1): the renderer then uploads
    // just those rows (a new glyph in a 16 MB atlas is a few KB to send, not the whole atlas).
    std::vector<uint8_t>& EditRows(int y0, int y1) {
        ++_version;
        MarkRows(y0, y1);
        return _pixels;
    }
    void Resize(int width, int height) { Resize(width, height, _format); }
    void Resize(int width, int height, TextureFormat format) {
        _format = format;
        _width = width;
        _height = height;
        _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
        ++_version;
        MarkRows(0, height);
    }
    // Makes the texture taller, keeping its rows (the new ones transparent black). With room
    // reserved ahead (Reserve) the pixels stay where they are: no copy, and no moment with
    // two buffers alive.
    void GrowHeight(int height) {
        if (height <= _height) return;
        _height = height;
        _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
        ++_version;
        MarkRows(0, height);
    }
    // Reserves room for a height the texture may grow to. Memory the rows do not use yet is
    // address space only: the system gives it pages when they are first written.
    void Reserve(int height) {
        _pixels.reserve(static_cast<size_t>(_width) * static_cast<size_t>(height) * BytesPerPixel());
    }
    // Changes whenever the pixels change; the renderer re-uploads on a new version.
    uint32_t Version() const { return _version; }
    // Unique for the process (a texture freed and another made at the same address differ).
    uint64_t Serial() const { return _serial; }
    void MarkChanged() {
        ++_version;
        MarkRows(0, _height);
    }
    // For the renderer: the rows changed since it last asked, [y0, y1) (empty: y1 <= y0).
    void TakeChangedRows(int& y0, int& y1) const {
        y0 = _changedY0;
        y1 = _changedY1;
        _changedY0 = INT32_MAX;
        _changedY1 = 0;
    }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;

    // Renderer-owned GPU object name (0 until uploaded), the version and size it holds.
    mutable uint32_t gpuHandle = 0;
    mutable uint32_t gpuVersion = 0;
    mutable int gpuWidth = 0, gpuHeight = 0;
    mutable TextureFormat gpuFormat = TextureFormat::Rgba8;
    // Set by the GL renderer while it runs: queues a texture name for deletion.
    static inline void (*ReleaseGpuHook)(uint32_t handle) = nullptr;

private:
    TextureFormat _format = TextureFormat::Rgba8;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 1;
    uint64_t _serial = NextSerial();
    mutable int _changedY0 = INT32_MAX, _changedY1 = 0;
    void MarkRows(int y0, int y1) {
        _changedY0 = std::min(_changedY0, y0);
        _changedY1 = std::max(_changedY1, y1);
    }
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
};

}  // namespace Engine
