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

    // Draws every view, then the UI, into the default framebuffer of `screenW` x `screenH` pixels.
    void Draw(const RenderSystem::Frame& frame, const RenderEnvironment& env, int screenW, int screenH);
    void ClearTarget(RenderTexture& rt, const Color& color, bool depth);
    bool ReadTarget(RenderTexture& rt, Texture& out);
    // The default framebuffer's back buffer (what the next swap shows), top row first, opaque.
    bool CaptureScreen(Texture& out, int width, int height);

    struct Impl;

private:
    GlRenderer();
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
