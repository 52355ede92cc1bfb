#pragma once
// The GL 3.3 core (GLES 3.0 subset) back end of the RenderSystem: it draws a prepared Frame.
// Only the RenderSystem uses it; no GL header leaks out of its .cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace Engine {

class GlRenderer {
public:
    // Needs a current GL context. Null with `error` set when shaders or buffers cannot be made.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // What a frame may take over from the last one drawn.
    struct Reuse {
        // Draw into a kept copy of the frame, then copy that onto the screen (the two below
        // need it; it costs one colour buffer of the screen's size).
        bool keepFrame = false;
        // The views are what the last Draw drew: their pictures (the scene's and the target
        // textures') are shown again under this frame's UI.
        bool sameScene = false;
        // With sameScene and keepFrame: only the UI inside `uiRect` (x, y, width, height in
        // the UI list's pixels, y from the bottom) differs from the kept frame.
        bool uiRectOnly = false;
        Vector4 uiRect{0, 0, 0, 0};
    };
    // Draws every view, then the UI, into the default framebuffer of `screenW` x `screenH` pixels.
    void Draw(const RenderSystem::Frame& frame, const RenderEnvironment& env, int screenW, int screenH, const Reuse& reuse);
    void ClearTarget(RenderTexture& rt, const Color& color, bool depth);
    bool ReadTarget(RenderTexture& rt, Texture& out);
    // What this renderer holds on the GPU now, and the most it held at once.
    GpuMemoryStats Memory() const;
    GpuMemoryStats PeakMemory() const;
    // The default framebuffer's back buffer (what the next swap shows), top row first, opaque.
    bool CaptureScreen(Texture& out, int width, int height);

    struct Impl;

private:
    GlRenderer();
    void DrawViews(const RenderSystem::Frame& f, const RenderEnvironment& env, int screenW, int sw, int sh);
    void ShowScene(bool anyScreen, int sw, int sh, int screenW, int screenH, unsigned fbo, const int* rect);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
