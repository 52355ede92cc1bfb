#pragma once
// A 2D texture: pixels on the CPU (RGBA8, or one coverage byte per pixel for glyph pages),
// uploaded by the renderer on first use and again whenever `Version()` changes (font atlases
// grow, render textures are drawn into on the GPU).
//
// A texture decoded from a file can give its pixels back once they live elsewhere (uploaded to
// the GPU, copied into the UI pictures page): it keeps its size and version, and decodes the file
// again the next time someone reads Pixels(). Editing the pixels makes them the texture's own.
#include <algorithm>
#include <cstdint>
#include <functional>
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

class RenderTexture;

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
          _pixels(other.Pixels()),
          _sizeOnly(other._sizeOnly) {}
    Texture& operator=(const Texture&) = delete;

    // The render target this is, or null (asked per draw instead of a cast).
    virtual const RenderTexture* AsRenderTexture() const { return nullptr; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    // Row-major, top row first; Width()*Height()*BytesPerPixel() bytes.
    const std::vector<uint8_t>& Pixels() const {
        if (_released) Redecode();
        return _pixels;
    }
    std::vector<uint8_t>& EditPixels() {
        Own();
        ++_version;
        MarkRows(0, _height);
        return _pixels;
    }
    // Like EditPixels for a caller that changes only rows [y0, y1): the renderer then uploads
    // just those rows (a new glyph in a 16 MB atlas is a few KB to send, not the whole atlas).
    std::vector<uint8_t>& EditRows(int y0, int y1) {
        Own();
        ++_version;
        MarkRows(y0, y1);
        return _pixels;
    }
    void Resize(int width, int height) { Resize(width, height, _format); }
    void Resize(int width, int height, TextureFormat format) {
        _decode = nullptr;
        _released = false;
        _format = format;
        _width = width;
        _height = height;
        if (_sizeOnly) _pixels.clear();
        else _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
        ++_version;
        MarkRows(0, height);
    }
    // Makes the texture taller, keeping its rows (the new ones transparent black). With room
    // reserved ahead (Reserve) the pixels stay where they are: no copy, and no moment with
    // two buffers alive.
    void GrowHeight(int height) {
        if (height <= _height) return;
        Own();
        _height = height;
        if (!_sizeOnly) _pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
        ++_version;
        MarkRows(0, height);
    }
    // Reserves room for a height the texture may grow to. Memory the rows do not use yet is
    // address space only: the system gives it pages when they are first written.
    void Reserve(int height) {
        if (!_sizeOnly) _pixels.reserve(static_cast<size_t>(_width) * static_cast<size_t>(height) * BytesPerPixel());
    }
    // Where the pixels can be decoded again from (a file); `decode` fills the Pixels() bytes
    // and returns false when the file no longer gives them.
    void SetSource(std::function<bool(std::vector<uint8_t>&)> decode) { _decode = std::move(decode); }
    bool HasSource() const { return static_cast<bool>(_decode); }
    // Frees the CPU pixels of a texture with a source (no-op without one); the next Pixels()
    // decodes them again. For the renderer and the UI atlas, after copying them.
    void ReleasePixels() const {
        if (!_decode || _released) return;
        std::vector<uint8_t>().swap(_pixels);
        _released = true;
    }
    bool PixelsReleased() const { return _released; }
    // A size and versions but no pixels from now on (Pixels() stays empty, edits write
    // nothing): for a UI page in a run without a renderer, where only its layout matters.
    void KeepSizeOnly() {
        _sizeOnly = true;
        _decode = nullptr;
        _released = false;
        std::vector<uint8_t>().swap(_pixels);
    }
    bool SizeOnly() const { return _sizeOnly; }
    // A file's picture whose pixels went to the GPU or a UI page is a few bytes to keep, and
    // kept it is not decoded and copied again when the next scene draws it.
    bool KeepWhenUnused() const override { return _released; }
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
    mutable std::vector<uint8_t> _pixels;
    std::function<bool(std::vector<uint8_t>&)> _decode;
    mutable bool _released = false;
    bool _sizeOnly = false;
    uint32_t _version = 1;
    uint64_t _serial = NextSerial();
    mutable int _changedY0 = INT32_MAX, _changedY1 = 0;
    // Transparent black when the source fails (its decoder logged why): the size stays right.
    void Redecode() const {
        const size_t bytes = static_cast<size_t>(_width) * static_cast<size_t>(_height) * BytesPerPixel();
        _pixels.assign(bytes, 0);
        if (!_decode(_pixels) || _pixels.size() != bytes) _pixels.assign(bytes, 0);
        _released = false;
    }
    void Own() {
        if (_released) Redecode();
        _decode = nullptr;
    }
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
