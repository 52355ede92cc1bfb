#pragma once
// Draws the frame in OnRender: every enabled camera in `depth` order into the screen or its target
// texture (a shadow pass from the first directional light, opaque batches, outlines, the deformable
// renderers, transparent batches, particles), then the UI list handed in by the UI toolkit.
//
// All the CPU work (culling, batching, instance data, particles) runs with or without a GPU; GL
// calls are made only after AttachGl() succeeded (the window runner does it; headless runs and
// most tests never do), so the counters in Stats() mean the same either way.
//
// UI: the UI system calls SubmitUi(list) during its own OnRender (its Priority() must be below
// RenderSystem::PriorityValue); the list must stay alive and unchanged until this frame's OnRender
// ends. It is drawn last, over everything, with alpha blending and no depth.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

class Camera;
class Light;
class Material;
class Mesh;
class ParticleSystem;
class Renderer;
class RenderTexture;
class SkinnedMeshRenderer;
class Texture;
struct UiDrawList;
class GlRenderer;

struct RenderStats {
    int drawCalls = 0;  // GL draw calls this frame (or what they would be)
    int triangles = 0;
    int instances = 0;            // mesh instances drawn in the colour passes (not shadows)
    int batches = 0;              // instanced batches in the colour passes
    int shadowDrawCalls = 0;      // of drawCalls
    int outlineDrawCalls = 0;     // of drawCalls
    int silhouetteDrawCalls = 0;  // of drawCalls: see-through silhouettes (Renderer::silhouette)
    int uiDrawCalls = 0;          // of drawCalls
    int particles = 0;            // particles drawn
    int cameras = 0;
    int visibleRenderers = 0;
    double cpuMilliseconds = 0;  // OnRender wall time (CPU side: the GPU may still be working)
};

// The GPU memory the renderer allocated itself, in bytes (what the driver keeps besides, such
// as the window's own buffers, is not counted).
struct GpuMemoryStats {
    size_t textures = 0;  // pictures uploaded (items, UI atlas pages, fonts)
    size_t targets = 0;   // the scene's multisampled buffers, frame copies, shadow map, render textures
    size_t buffers = 0;   // meshes, instance, particle and UI streams
    size_t Total() const { return textures + targets + buffers; }
};

// Look of the scene's light that is not a Light: ambient from the sky and the ground.
struct RenderEnvironment {
    Color ambientSky{0.46f, 0.50f, 0.60f, 1};
    Color ambientGround{0.30f, 0.28f, 0.28f, 1};
    Color fogColor{0.80f, 0.88f, 1.0f, 1};
    float fogStart = 60, fogEnd = 160;  // world units from the camera; fogEnd <= fogStart: no fog
    // With `gradient`, the air is not one colour: the haze is `fogColor` at the horizon and turns
    // to `skyTop` looking up and to `skyLow` looking down, both in the fog and in a backdrop drawn
    // behind everything on cameras that clear to a colour and draw to the screen.
    bool gradient = false;
    Color skyTop{0.80f, 0.88f, 1.0f, 1};
    Color skyLow{0.80f, 0.88f, 1.0f, 1};
};

// What a quality level (0..3) changes.
struct QualityProfile {
    int msaaSamples;    // 0, 2 or 4
    int shadowMapSize;  // pixels per side; 0 = no shadows
    float renderScale;  // 3D scene resolution relative to the screen
    int shadowFilter;   // PCF taps per axis (1, 3 or 5)
};

class RenderSystem : public System {
public:
    static constexpr int PriorityValue = 1000;
    int Priority() const override { return PriorityValue; }

    RenderSystem();
    ~RenderSystem() override;

    // The live runtime's render system (created on first use); null without a runtime.
    static RenderSystem* Current();

    void OnRender() override;

    // --- GPU ---------------------------------------------------------------------------------
    // Starts drawing with GL in the context current on this thread. False with an error when the
    // context lacks what the renderer needs (the null path stays in use then).
    bool AttachGl();
    void DetachGl();
    bool HasGpu() const { return _gl != nullptr; }
    // What the GL renderer holds on the GPU now and at most so far (zero without a GPU).
    GpuMemoryStats GpuMemory() const;
    GpuMemoryStats PeakGpuMemory() const;
    // Size in pixels of the default framebuffer (the runner keeps it current; default Screen size).
    void SetScreenSize(int width, int height);
    // Reads the last frame drawn to the screen (UI included) into `out`; false without a GPU.
    bool CaptureScreen(Texture& out);

    // Idle screens: when on, a frame whose picture would be exactly the one on screen (same
    // views, instances, particles, light, UI triangles and texture contents) is not drawn
    // again, and DrewLastFrame() tells the runner not to swap; when only the UI changed, the
    // 3D scene's last picture is reused under the new UI (a paused game behind its card). The
    // window runner turns it on; screenshots and tests leave it off and draw every frame.
    // RedrawNext() forces the next frame to draw whole (a window uncovered or resized).
    void SetSkipUnchangedFrames(bool on) { _skipUnchanged = on; }
    void RedrawNext() { _redrawNext = true; }
    bool DrewLastFrame() const { return _drewLastFrame; }
    uint64_t FramesDrawn() const { return _framesDrawn; }
    uint64_t FramesSkipped() const { return _framesSkipped; }
    uint64_t ScenesReused() const { return _scenesReused; }

    // --- content -------------------------------------------------------------------------------
    void SubmitUi(const UiDrawList& list) { _ui = &list; }
    RenderEnvironment& Environment() { return _environment; }
    static QualityProfile Quality(int level);
    const RenderStats& Stats() const { return _stats; }

    // Registration by components (OnEnable/OnDisable).
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    Light* MainLight() const;

    // Used by RenderTexture.
    void ClearRenderTexture(RenderTexture& rt, const Color& color, bool depth);
    bool ReadRenderTexture(RenderTexture& rt, Texture& out);

    // --- frame data (filled by the CPU pass; the GL renderer reads it) ------------------------
    struct Instance {
        Matrix4 model;
        Vector4 baseColor;
        Vector4 emission;
        Vector4 outline;  // rgb colour, a = width
        Vector4 surface;  // rim strength, glossiness, 0, 0
    };
    struct Batch {
        const Mesh* mesh;
        const Material* material;            // the first one's: kind and texture
        const SkinnedMeshRenderer* skinned;  // deformable renderers draw alone
        uint32_t first;                      // into instances
        uint32_t outlined;                   // the first `outlined` instances have outlines
        uint32_t visible;                    // then the rest drawn in colour passes
        uint32_t total;                      // instances of the batch
        bool transparent;
        bool castsShadows;     // a shadow-pass batch: all `total` instances go into
                               // this view's shadow map (visible and outlined are 0)
        float silhouette;      // > 0: also drawn see-through where hidden (one renderer)
        float silhouettePull;  // world units an occluder must stand clear of the surface
    };
    struct ParticleVertex {
        Vector4 positionSize;  // world xyz, size in world units
        Vector4 color;
    };
    struct View {
        const Camera* camera;
        RenderTexture* target;  // null: the screen
        Matrix4 view, projection, viewProjection;
        Vector3 position, forward;
        int width, height;  // pixels of the viewport
        Vector4 viewport;   // x, y, w, h in target pixels
        uint32_t firstBatch, batchCount;
        uint32_t firstParticle, particleCount;
        bool shadows;
        Matrix4 shadowMatrix;  // world to light clip space
    };
    struct Frame {
        std::vector<View> views;
        std::vector<Batch> batches;
        std::vector<Instance> instances;
        std::vector<ParticleVertex> particles;
        Vector3 lightDirection{0, -1, 0};
        Color lightColor{1, 1, 1, 1};
        float shadowStrength = 0;
        QualityProfile quality{};
        const UiDrawList* ui = nullptr;
        double time = 0;
    };
    const Frame& LastFrame() const { return _frame; }

private:
    struct Item {
        uint64_t key;
        uint64_t key2;
        Renderer* renderer;
        const Mesh* mesh;  // what is drawn: the renderer's mesh or a simpler stand-in
        // Colour passes: what draws instead when `mesh` is a stand-in for crowds and too few
        // share it; shadow pass: the caster, `mesh` being such a stand-in that may cast instead.
        const Mesh* fallback;
        uint8_t category;  // 0 outlined & visible, 1 visible, 2 shadow caster
    };

    void SimulateParticles();
    void BuildFrame();
    void BuildView(Camera& cam, Light* light);
    void CollectItems(const View& view, const Vector4 planes[6], const Bounds* shadowBox);
    void CountCrowd(const Mesh* standIn);
    // Instances of a view that must draw one stand-in for crowds before it is used.
    static constexpr int CrowdInstances = 256;
    void EmitBatches(View& view);
    void CollectParticles(View& view);
    void CountStats();
    uint64_t SceneSignature(int screenW, int screenH) const;
    uint64_t UiSignature() const;
    void DrawChanged(int w, int h);

    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<Camera*> _sortedCameras;
    std::vector<Item> _items;                               // this view's colour passes
    std::vector<Item> _shadowItems;                         // this view's shadow casters
    std::vector<std::pair<const Mesh*, int>> _crowdCounts;  // this view's users of each crowd stand-in
    Frame _frame;
    RenderStats _stats;
    RenderEnvironment _environment;
    const UiDrawList* _ui = nullptr;
    std::unique_ptr<GlRenderer> _gl;
    int _screenWidth = 0, _screenHeight = 0;
    bool _skipUnchanged = false;
    bool _redrawNext = true;
    bool _drewLastFrame = false;
    uint64_t _shownScene = 0, _shownUi = 0;
    std::vector<UiDrawItem> _shownItems;
    uint64_t _framesDrawn = 0, _framesSkipped = 0, _scenesReused = 0;
};

}  // namespace Engine
