/*
 * Gathers the registered cameras, lights, renderers and particle systems into one flat frame
 * description and passes it to the GL renderer. OnRender steps the particles, then BuildFrame
 * sorts the cameras and gives each a view whose batches, instances and particles are index ranges
 * into arrays shared by the whole frame. Each renderer list is sorted by key so that runs of equal
 * keys become instanced batches. When unchanged frames may be skipped, DrawChanged compares hashes
 * of the frame with those of the picture on screen and draws the difference. Components hold their
 * own position in the registry lists, so the lists and those indices must change together.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/internal/GlRenderer.h"

namespace Engine {

namespace {

// A negative registryIndex marks an item as unregistered, so registering twice does nothing. An
// item has one index and can therefore be in one registry at a time.
template <class T>
void AddTo(std::vector<T*>& list, T* item) {
    if (item->registryIndex >= 0) return;
    item->registryIndex = static_cast<int>(list.size());
    list.push_back(item);
}

// The stored index finds the item without a search, and the identity check turns a removal of
// something not in this list into a no-op.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    int i = item->registryIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
    // Order-keeping removal: cameras and lights are found "first registered first".
    list.erase(list.begin() + i);
    // Each item behind the gap moved down by one, so its index must follow. Removing index 1 of 4
    // rewrites the two items that now sit at 1 and 2.
    for (size_t k = static_cast<size_t>(i); k < list.size(); ++k) list[k]->registryIndex = static_cast<int>(k);
    item->registryIndex = -1;
}

// Constant-time removal for lists whose order may change: the last item fills the hole. Renderers
// can bear this because CollectItems sorts what it takes from them.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    int i = item->registryIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
    list[static_cast<size_t>(i)] = list.back();
    // When the item is itself the last one, this writes its own index again, which is why it is
    // set to -1 only after the pop.
    list[static_cast<size_t>(i)]->registryIndex = i;
    list.pop_back();
    item->registryIndex = -1;
}

// Frustum planes (normal xyz, distance w; inside when dot >= 0) of a view-projection matrix.
void ExtractPlanes(const Matrix4& m, Vector4 planes[6]) {
    // glm matrices are indexed column first, so m[c][r] over c collects row r. Clip space keeps -w
    // <= x <= w, and x >= -w is the same as dot(r3 + r0, p) >= 0; the other five planes follow
    // likewise. The planes are not normalised, which is enough for a sign test but not for
    // measuring distances.
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

// Tests the box corner farthest along each plane's normal: if even that one is behind, the whole
// box is out. With n = (1, 0, 0), w = 1, centre x = -1.5 and extent 1 the sum is -1.5 + 1 + 1 =
// 0.5, so the box stays. A large box near a frustum edge may pass although no part of it is in
// view, which costs a draw but never drops a visible object.
bool InFrustum(const Vector4 planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        Vector3 n(planes[i]);
        float d = glm::dot(n, b.center) + planes[i].w + glm::dot(glm::abs(n), b.extents);
        if (d < 0) return false;
    }
    return true;
}

// Built on first use and shared by each renderer without a material, so they all resolve to one
// address and one set of values.
const Material& DefaultMaterial() {
    static Immortal<Material> storage(ShaderKind::Lit, "Default");
    Material& m = *storage;
    return m;
}

}  // namespace

RenderSystem::RenderSystem() = default;
// Resetting to -1 also lets a component register with another system later, since AddTo refuses
// any item whose index is 0 or more.
RenderSystem::~RenderSystem() {
    // Components outlive nothing here, but their indices must not point into a dead list.
    for (Renderer* r : _renderers) r->registryIndex = -1;
    for (Camera* c : _cameras) c->registryIndex = -1;
    for (Light* l : _lights) l->registryIndex = -1;
    for (ParticleSystem* p : _particleSystems) p->registryIndex = -1;
}

// Null while no runtime is current, so callers must check before registering.
RenderSystem* RenderSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Register(Renderer* r) { AddTo(_renderers, r); }
void RenderSystem::Unregister(Renderer* r) { SwapRemove(_renderers, r); }
void RenderSystem::Register(Camera* c) { AddTo(_cameras, c); }
void RenderSystem::Unregister(Camera* c) { RemoveFrom(_cameras, c); }
void RenderSystem::Register(Light* l) { AddTo(_lights, l); }
void RenderSystem::Unregister(Light* l) { RemoveFrom(_lights, l); }
void RenderSystem::Register(ParticleSystem* p) { AddTo(_particleSystems, p); }
void RenderSystem::Unregister(ParticleSystem* p) { SwapRemove(_particleSystems, p); }

// The oldest light still registered, whatever its intensity. When it unregisters, the next oldest
// takes over.
Light* RenderSystem::MainLight() const { return _lights.empty() ? nullptr : _lights.front(); }

// Out-of-range levels are clamped first: -1 acts as 0 and 7 as 3, which is the default case. The
// values fill QualityProfile by position, so its field order matters here.
QualityProfile RenderSystem::Quality(int level) {
    switch (std::clamp(level, 0, 3)) {
        case 0: return {0, 512, 0.75f, 1};
        case 1: return {2, 1024, 1.0f, 3};
        case 2: return {4, 2048, 1.0f, 3};
        default: return {4, 2048, 1.0f, 5};
    }
}

// On failure _gl stays null, which the other methods check before drawing. On success the next
// frame is drawn in full, because a new renderer has no earlier picture to reuse.
bool RenderSystem::AttachGl() {
    std::string error;
    _gl = GlRenderer::Create(error);
    if (!_gl) {
        Log::Error("Renderer: " + error + "; drawing nothing");
        return false;
    }
    _redrawNext = true;
    return true;
}

// Without a renderer OnRender still steps particles, builds the frame and fills the statistics;
// only the drawing is left out.
void RenderSystem::DetachGl() { _gl.reset(); }

GpuMemoryStats RenderSystem::GpuMemory() const { return _gl ? _gl->Memory() : GpuMemoryStats{}; }
GpuMemoryStats RenderSystem::PeakGpuMemory() const { return _gl ? _gl->PeakMemory() : GpuMemoryStats{}; }

// Zero or a negative value hands the choice back to Screen, separately for width and height, when
// drawing and capturing.
void RenderSystem::SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

bool RenderSystem::CaptureScreen(Texture& out) {
    if (!_gl) return false;
    int w = _screenWidth > 0 ? _screenWidth : Screen::Width();
    int h = _screenHeight > 0 ? _screenHeight : Screen::Height();
    return _gl->CaptureScreen(out, w, h);
}

void RenderSystem::ClearRenderTexture(RenderTexture& rt, const Color& color, bool depth) {
    if (_gl) _gl->ClearTarget(rt, color, depth);
    _redrawNext = true;  // a picture on screen may show it
}

bool RenderSystem::ReadRenderTexture(RenderTexture& rt, Texture& out) {
    if (!_gl) return false;
    return _gl->ReadTarget(rt, out);
}

// Particles move before BuildFrame copies them, so the frame shows this step's positions. The UI
// list has to be set again for each frame, as it is dropped at the end.
void RenderSystem::OnRender() {
    auto start = std::chrono::steady_clock::now();
    SimulateParticles();
    BuildFrame();
    _drewLastFrame = false;
    if (_gl) {
        int w = _screenWidth > 0 ? _screenWidth : Screen::Width();
        int h = _screenHeight > 0 ? _screenHeight : Screen::Height();
        if (_skipUnchanged) {
            DrawChanged(w, h);
        } else {
            // An empty Reuse asks for the whole frame, with nothing kept from the last one.
            _gl->Draw(_frame, _environment, w, h, GlRenderer::Reuse{});
            _drewLastFrame = true;
            ++_framesDrawn;
        }
    }
    _ui = nullptr;
    // Written after BuildFrame because that resets _stats. It covers simulating, building and
    // submitting on this thread, not the time the GPU needs to finish.
    _stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// 64-bit FNV-1a over whole words: fast enough to run over every instance and UI vertex of a
// frame (a few hundred kilobytes at most) in microseconds, and a changed pixel's input changes it.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // Takes eight bytes at a time and the rest singly: 20 bytes make two words and four single
    // steps. The memcpy reads a word from any address without an alignment requirement.
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 1099511628211ull;
            // Multiplication carries changes only towards higher bits; this shift brings them back
            // down so that the low bits depend on the whole word too.
            h ^= h >> 29;
        }
        for (; n > 0; --n, ++p) h = (h ^ *p) * 1099511628211ull;
    }
    // Hashes the raw bytes, so a pointer counts as its address and not as what it points to, and
    // padding counts as well. Whatever sits behind a pointer must be hashed separately if it can
    // change.
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    // The length goes in first, so an element that moves from the end of one array to the start of
    // the next still changes the result.
    template <class T>
    void Array(const std::vector<T>& v) {
        Value(v.size());
        Bytes(v.data(), v.size() * sizeof(T));
    }
    // The address alone would miss a texture edited in place, hence the version. Null adds only
    // the pointer.
    void Picture(const Texture* t) {
        Value(t);
        if (t) Value(t->Version());
    }
};

}  // namespace

// Any input that alters the picture of the scene must be hashed here, or DrawChanged will keep
// showing the old one. Frame::time is not included: it moves on with every frame and would make
// each one look new, so an effect driven by time alone does not cause a redraw.
uint64_t RenderSystem::SceneSignature(int screenW, int screenH) const {
    Hasher h;
    h.Value(screenW);
    h.Value(screenH);
    const Frame& f = _frame;
    h.Value(f.quality);
    h.Value(f.lightDirection);
    h.Value(f.lightColor);
    h.Value(f.shadowStrength);
    h.Value(_environment);
    for (const View& v : f.views) {
        h.Value(v.camera);
        h.Value(v.target);
        h.Value(v.viewProjection);
        h.Value(v.position);
        h.Value(v.viewport);
        h.Value(v.shadows);
        h.Value(v.shadowMatrix);
        // Clear settings are read through the camera because the view does not copy them.
        h.Value(v.camera->clearFlags);
        h.Value(v.camera->clearColor);
        h.Value(v.firstBatch);
        h.Value(v.batchCount);
        h.Value(v.particleCount);
    }
    for (const Batch& b : f.batches) {
        h.Value(b.mesh);
        // Catches a mesh edited in place, whose address stays the same.
        h.Value(b.mesh->Version());
        h.Value(b.material);
        h.Value(b.material->Kind());
        // Only the kind and the texture are taken from the material here; colours, outline, rim
        // and gloss are hashed with the instances below.
        h.Picture(b.material->Values().baseMap);
        h.Value(b.first);
        h.Value(b.outlined);
        h.Value(b.visible);
        h.Value(b.total);
        h.Value(b.silhouette);
        h.Value(b.silhouettePull);
        // The deformation belongs to the renderer and is in neither the mesh version nor the
        // instance data.
        if (b.skinned) {
            h.Value(b.skinned->deform);
            h.Value(b.skinned->BaseHeight());
        }
    }
    h.Array(f.instances);
    h.Array(f.particles);
    return h.h;
}

// Covers which graphics draw, in what order and with which pictures. Item digests are left out on
// purpose: DrawChanged compares them one by one to find the area that changed, which needs the
// rest to match first.
uint64_t RenderSystem::UiSignature() const {
    Hasher h;
    const Frame& f = _frame;
    if (f.ui) {
        for (const UiDrawItem& item : f.ui->items) h.Value(item.graphic);
        h.Picture(f.ui->pictures);
        h.Value(f.ui->screenWidth);
        h.Value(f.ui->screenHeight);
        for (const UiDrawCommand& c : f.ui->commands) {
            h.Picture(c.texture);
        }
    }
    return h.h;
}

// Draws only what differs from the frame on screen: nothing, the UI over the last picture of
// the scene (only where UI changed when the same graphics draw in the same order), or all.
void RenderSystem::DrawChanged(int w, int h) {
    uint64_t scene = SceneSignature(w, h), ui = UiSignature();
    GlRenderer::Reuse reuse;
    reuse.keepFrame = true;
    // A requested redraw overrides both comparisons, so the early return below cannot be taken
    // while _redrawNext is set.
    reuse.sameScene = !_redrawNext && scene == _shownScene;
    bool sameUi = !_redrawNext && ui == _shownUi;
    static const std::vector<UiDrawItem> none;
    const std::vector<UiDrawItem>& items = _frame.ui ? _frame.ui->items : none;
    bool changed = false;
    if (sameUi && items.size() == _shownItems.size()) {
        // Starts inverted, so the first changed item sets both corners.
        Vector2 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].digest == _shownItems[i].digest) continue;
            changed = true;
            // Both the old and the new place must be redrawn, or a moved graphic would leave its
            // former picture behind. Bounds are x, y, width, height: a move from (10, 10, 20, 20)
            // to (50, 10, 20, 20) gives corners (10, 10) and (70, 30), hence the rectangle (10,
            // 10, 60, 20).
            for (const Vector4& b : {items[i].bounds, _shownItems[i].bounds}) {
                lo = glm::min(lo, Vector2(b.x, b.y));
                hi = glm::max(hi, Vector2(b.x + b.z, b.y + b.w));
            }
        }
        // Also set when no digest changed; the rectangle is then empty, which matters when only
        // the scene has to be drawn again.
        reuse.uiRectOnly = true;
        reuse.uiRect = changed ? Vector4(lo, hi - lo) : Vector4(0.0f);
    } else {
        // Other graphics, another order or a forced redraw: items cannot be matched by position,
        // so no rectangle limits the UI.
        changed = true;
    }
    // The remembered signatures and items stay as they are, since they still describe the picture
    // on screen.
    if (reuse.sameScene && !changed) {
        ++_framesSkipped;
        _drewLastFrame = false;
        return;
    }
    _gl->Draw(_frame, _environment, w, h, reuse);
    _drewLastFrame = true;
    _redrawNext = false;
    // Updated only after a draw, so the next comparison is always with what was last drawn here.
    _shownScene = scene;
    _shownUi = ui;
    _shownItems.assign(items.begin(), items.end());
    ++_framesDrawn;
    _scenesReused += reuse.sameScene;
}

void RenderSystem::SimulateParticles() {
    float dt = Time::DeltaTime();
    // Index loop: a system is never added or removed while simulating.
    for (size_t i = 0; i < _particleSystems.size(); ++i) _particleSystems[i]->Simulate(dt);
}

// Clearing keeps the vectors' capacity, so a steady scene soon stops allocating. Quality and light
// must be set before the views, since BuildView reads the shadow map size from the frame, and
// CountStats needs the finished batches.
void RenderSystem::BuildFrame() {
    _frame.views.clear();
    _frame.batches.clear();
    _frame.instances.clear();
    _frame.particles.clear();
    _frame.quality = Quality(QualitySettings::GetQualityLevel());
    _frame.ui = _ui;
    _frame.time = Time::TimeSinceStart();
    _stats = RenderStats();

    Light* light = MainLight();
    if (light) {
        _frame.lightDirection = light->Direction();
        _frame.lightColor = light->color * light->intensity;
        _frame.shadowStrength = light->shadows == LightShadows::None ? 0.0f : light->shadowStrength;
    } else {
        // Without a light the direction still has a valid length, while black colour and zero
        // shadow strength remove its effect.
        _frame.lightDirection = Vector3(0, -1, 0);
        _frame.lightColor = Color(0, 0, 0, 1);
        _frame.shadowStrength = 0;
    }

    // Cameras drawing into textures first, so that the screen cameras show this frame's pictures.
    // Insertion sort: stable, and unlike std::stable_sort it needs no scratch allocation.
    _sortedCameras.assign(_cameras.begin(), _cameras.end());
    // A screen camera at depth 0, a texture camera at depth 5 and a screen camera at depth -1 draw
    // as texture, -1, 0. Equal depths compare false both ways, so they keep their registration
    // order. A camera that shows another texture camera's picture while drawing into a texture
    // itself needs the greater depth.
    auto before = [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < _sortedCameras.size(); ++i)
        for (size_t j = i; j > 0 && before(_sortedCameras[j], _sortedCameras[j - 1]); --j)
            std::swap(_sortedCameras[j], _sortedCameras[j - 1]);
    for (Camera* cam : _sortedCameras) BuildView(*cam, light);
    CountStats();
}

// Fills one view in dependency order: matrices, viewport, shadow volume, then the items, batches
// and particles. The view is copied into the frame last, once its index ranges are known.
void RenderSystem::BuildView(Camera& cam, Light* light) {
    View view{};
    view.camera = &cam;
    view.target = cam.targetTexture.get();
    view.view = cam.WorldToCameraMatrix();
    view.projection = cam.ProjectionMatrix();
    // Texture targets are drawn upside down so their rows end up top row first, like every Texture.
    if (view.target) view.projection = glm::scale(Matrix4(1.0f), Vector3(1, -1, 1)) * view.projection;
    // Combined after the flip, so culling, drawing and the signature share the same matrix.
    view.viewProjection = view.projection * view.view;
    view.position = cam.transform()->Position();
    view.forward = cam.transform()->Forward();
    view.width = cam.PixelWidth();
    view.height = cam.PixelHeight();
    int tw = view.target ? view.target->Width() : Screen::Width();
    int th = view.target ? view.target->Height() : Screen::Height();
    // The rect holds x, y, width, height as fractions. A texture's picture is upside down, so its
    // rect is mirrored too: y = 0 and height 0.25 on a target 400 high start at (1 - 0 - 0.25) *
    // 400 = 300.
    view.viewport = {cam.rect.x * tw, view.target ? (1.0f - cam.rect.y - cam.rect.w) * th : cam.rect.y * th,
                     static_cast<float>(view.width), static_cast<float>(view.height)};

    Vector4 planes[6];
    // For a flipped view the top and bottom planes merely trade places, so the culling result is
    // the same.
    ExtractPlanes(view.viewProjection, planes);

    Bounds shadowBox;
    const Bounds* shadowRegion = nullptr;
    // Orthographic cameras get no shadows, nor does a quality level whose shadow map size is 0.
    view.shadows = light && light->shadows != LightShadows::None && _frame.quality.shadowMapSize > 0 && !cam.orthographic;
    if (view.shadows) {
        // A sphere around the first `shadowDistance` of the view, seen along the light.
        float d = std::min(light->shadowDistance, cam.farClipPlane);
        float t = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f) * std::max(1.0f, cam.Aspect());
        // The sphere is centred halfway along the depth d and reaches the far end at offset d * t
        // on the wider axis. For d = 10, a 90 degree field and a square view, t = 1 and the radius
        // is sqrt(25 + 100), about 11.2. It does not depend on where the camera looks, so the
        // texel size holds steady while it turns.
        float radius = std::sqrt(0.25f * d * d + d * d * t * t);
        Vector3 center = view.position + view.forward * (d * 0.5f);
        Vector3 dir = light->Direction();
        // A light pointing almost straight up or down is nearly parallel to the usual up vector,
        // which would leave lookAt without a usable side axis.
        Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward : Vec3::Up;
        Matrix4 lightView = glm::lookAtRH(center - dir * radius * 2.0f, center, up);
        // Snap to whole texels so the shadows do not shimmer as the camera moves.
        float texel = 2.0f * radius / static_cast<float>(_frame.quality.shadowMapSize);
        // The world origin serves as a fixed reference point: shifting it onto the texel grid in
        // light space aligns everything else with it. With radius 16 and a 1024 map a texel is 32
        // / 1024 = 0.03125, so an origin at x = 10.01 is moved back by 0.01 to 10.
        Vector4 origin = lightView * Vector4(0, 0, 0, 1);
        Vector3 snap(std::fmod(origin.x, texel), std::fmod(origin.y, texel), 0.0f);
        lightView = glm::translate(Matrix4(1.0f), -snap) * lightView;
        // The eye stands two radii before the centre, so the sphere fills depths of one to three
        // radii. The spare radius in front keeps casters that stand between the light and the
        // sphere.
        Matrix4 lightProj = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
        view.shadowMatrix = lightProj * lightView;
        shadowBox = Bounds(center, Vector3(radius * 2.0f));
        shadowRegion = &shadowBox;
    }
    CollectItems(view, planes, shadowRegion);
    EmitBatches(view);
    CollectParticles(view);
    _frame.views.push_back(view);
}

void RenderSystem::CountCrowd(const Mesh* standIn) {
    for (auto& [m, n] : _crowdCounts)
        if (m == standIn) {
            ++n;
            return;
        }
    _crowdCounts.emplace_back(standIn, 1);
}

void RenderSystem::CollectItems(const View& view, const Vector4 planes[6], const Bounds* shadowBox) {
    _items.clear();
    _crowdCounts.clear();
    _shadowItems.clear();
    uint32_t mask = view.camera->cullingMask;
    const Camera& cam = *view.camera;
    // Screen height covered by a sphere of radius 1 at distance 1, as a fraction of the view.
    const float perUnit = cam.orthographic ? 1.0f / std::max(1e-3f, cam.orthographicSize)
                                           : 1.0f / std::max(1e-3f, std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f));
    for (Renderer* r : _renderers) {
        if (!r->gameObject()->InLayerMask(mask)) continue;
        const Mesh* mesh = r->DrawMesh();
        if (!mesh || mesh->indices.empty()) continue;
        Bounds b = r->Bounds();
        bool visible = InFrustum(planes, b);
        // An object outside the view can still throw a shadow into it, so it is kept for the
        // shadow list alone.
        bool casts = shadowBox && r->castShadows && (visible || shadowBox->Intersects(b));
        if (!visible && !casts) continue;
        const Material* m = r->SharedMaterial();
        if (!m) m = &DefaultMaterial();
        const SkinnedMeshRenderer* skinned = r->AsSkinned();
        bool transparent = m->Kind() == ShaderKind::Transparent;
        uintptr_t deformed = skinned ? reinterpret_cast<uintptr_t>(skinned) << 2 : 0;
        // Silhouettes draw alone too: their batch carries the renderer's own see-through settings.
        uintptr_t alone = (skinned || (r->silhouette > 0 && !transparent)) ? reinterpret_cast<uintptr_t>(r) << 2 : 0;
        // Primitives small on screen draw a coarser mesh (deformable ones keep theirs).
        const Mesh* drawn = mesh;
        const Mesh* usual = mesh;  // the same without the stand-ins for crowds
        if (!skinned) {
            float radius = glm::length(b.extents);
            float distance = cam.orthographic ? 1.0f : std::max(1e-3f, glm::length(b.center - view.position));
            // With a 60 degree field perUnit is 1 / tan(30), about 1.73, so a bounding radius of 1
            // at distance 10 covers about 0.17 of the view's height.
            float fraction = radius * perUnit / distance;
            drawn = mesh->ForScreenHeight(fraction);
            usual = drawn == mesh ? mesh : mesh->ForScreenHeight(fraction, false);
        }
        // The key's top bit puts transparent items after all opaque ones, the next separates
        // skinned ones, and the material kind starts at bit 58. The kind must stay below 16, or it
        // would run into the skinned bit.
        if (visible) {
            // Materials of one kind share a batch: colours, rim, gloss and outlines go per instance.
            uint64_t key = (uint64_t(transparent) << 63) | (uint64_t(skinned != nullptr) << 62) | (uint64_t(m->Kind()) << 58);
            // Mesh, texture and (for deformable renderers and silhouettes) the renderer itself
            // complete the key.
            uint64_t key2 = reinterpret_cast<uintptr_t>(drawn) ^ (reinterpret_cast<uintptr_t>(m->Values().baseMap) << 1) ^ alone;
            // Category 0 is outlined, 1 is plain and 2, used below, is a shadow caster. As the
            // last sort criterion it puts a batch's outlined instances first, so they form one
            // unbroken run from its start.
            uint8_t category = m->Values().outlineWidth > 0 && !transparent ? 0 : 1;
            _items.push_back({key, key2, r, drawn, usual, category});
            if (drawn != usual) CountCrowd(drawn);
        }
        // The shadow pass needs depth only: casters batch by their (simplest) mesh alone. A
        // crowd's stand-in casts itself, so that the shadow fits what is drawn (decided below).
        if (casts && !transparent) {
            const Mesh* caster = skinned ? mesh : mesh->ShadowCaster();
            _shadowItems.push_back(
                {uint64_t(skinned != nullptr) << 62, deformed, r, drawn != usual ? drawn : nullptr, caster, 2});
        }
    }
    // Stand-ins for crowds only where a crowd uses them; elsewhere the usual coarse mesh draws
    // and no batch (no draw call) is added for a handful of specks.
    auto crowded = [this](const Mesh* standIn) {
        for (const auto& [m, n] : _crowdCounts)
            if (m == standIn) return n >= CrowdInstances;
        return false;
    };
    for (Item& it : _items)
        if (it.mesh != it.fallback && !crowded(it.mesh)) {
            // XOR with the old address removes it and XOR with the new one adds it: (A ^ T) ^ A ^
            // B = B ^ T. This must come before mesh is overwritten and before sorting, so the item
            // joins the batch of its fallback mesh.
            it.key2 ^= reinterpret_cast<uintptr_t>(it.mesh) ^ reinterpret_cast<uintptr_t>(it.fallback);
            it.mesh = it.fallback;
        }
    for (Item& it : _shadowItems) {
        const Mesh* caster =
            it.mesh && crowded(it.mesh) && it.mesh->TriangleCount() < it.fallback->TriangleCount() ? it.mesh : it.fallback;
        it.mesh = caster;
        it.key2 ^= reinterpret_cast<uintptr_t>(caster);
    }
    _crowdCounts.clear();
    auto order = [](const Item& x, const Item& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.key2 != y.key2) return x.key2 < y.key2;
        return x.category < y.category;
    };
    std::sort(_items.begin(), _items.end(), order);
    std::sort(_shadowItems.begin(), _shadowItems.end(), order);
}

// Turns each run of equal key and key2 into one batch, and relies on the sorting done in
// CollectItems. Visible batches come first and shadow batches after them, within one range of the
// view.
void RenderSystem::EmitBatches(View& view) {
    view.firstBatch = static_cast<uint32_t>(_frame.batches.size());
    auto emit = [&](const std::vector<Item>& items, bool shadow) {
        for (size_t i = 0; i < items.size();) {
            const Item& head = items[i];
            Renderer* r = head.renderer;
            const Material* m = r->SharedMaterial();
            Batch batch{};
            batch.mesh = head.mesh;
            batch.material = m ? m : &DefaultMaterial();
            batch.skinned = r->AsSkinned();
            batch.first = static_cast<uint32_t>(_frame.instances.size());
            batch.transparent = !shadow && batch.material->Kind() == ShaderKind::Transparent;
            batch.castsShadows = shadow;
            // Reading the head's setting is enough, since key2 contains the renderer's address for
            // silhouettes and so keeps each one in a batch of its own.
            if (!shadow && r->silhouette > 0 && !batch.transparent && head.category <= 1) {
                batch.silhouette = std::min(r->silhouette, 1.0f);
                const Vector3 e = r->Bounds().extents;
                // The smallest half-extent: a box with extents (0.5, 1, 0.2) gives 0.2.
                batch.silhouettePull = std::min({e.x, e.y, e.z});
            }
            size_t j = i;
            for (; j < items.size() && items[j].key == head.key && items[j].key2 == head.key2; ++j) {
                const Item& it = items[j];
                Instance inst;
                inst.model = it.renderer->transform()->LocalToWorldMatrix();
                if (!shadow) {
                    const Material* im = it.renderer->SharedMaterial();
                    const Material::Resolved& v = (im ? im : &DefaultMaterial())->Values();
                    inst.baseColor = v.baseColor.ToVec4();
                    inst.emission = v.emission.ToVec4();
                    inst.outline = Vector4(v.outlineColor.r, v.outlineColor.g, v.outlineColor.b, v.outlineWidth);
                    inst.surface = Vector4(v.rimStrength, v.glossiness, 0.0f, 0.0f);
                } else {
                    // Constant values, because SceneSignature hashes every instance byte,
                    // including those of shadow casters.
                    inst.baseColor = inst.emission = inst.outline = inst.surface = Vector4(0.0f);
                }
                _frame.instances.push_back(inst);
                // Shadow items have category 2 and raise neither counter, so their batches keep
                // visible at 0 and are told apart by total.
                if (it.category == 0) ++batch.outlined;
                if (it.category <= 1) ++batch.visible;
            }
            batch.total = static_cast<uint32_t>(j - i);
            _frame.batches.push_back(batch);
            i = j;
        }
    };
    emit(_items, false);
    if (view.shadows) emit(_shadowItems, true);
    view.batchCount = static_cast<uint32_t>(_frame.batches.size()) - view.firstBatch;
}

// Particles are filtered by layer and opacity but not by the frustum, and are copied again for
// each camera. Position and size share one vector, with the size in w.
void RenderSystem::CollectParticles(View& view) {
    view.firstParticle = static_cast<uint32_t>(_frame.particles.size());
    uint32_t mask = view.camera->cullingMask;
    for (ParticleSystem* ps : _particleSystems) {
        if (!ps->gameObject()->InLayerMask(mask)) continue;
        for (const Particle& p : ps->Particles()) {
            Color c = ps->CurrentColor(p);
            if (c.a <= 0.0f) continue;
            _frame.particles.push_back({Vector4(p.position, ps->CurrentSize(p)), c.ToVec4()});
        }
    }
    view.particleCount = static_cast<uint32_t>(_frame.particles.size()) - view.firstParticle;
}

// Works on the frame as built, before DrawChanged decides how much of it can be reused.
void RenderSystem::CountStats() {
    // Exactly the draw calls GlRenderer::Draw makes for this frame.
    for (const View& view : _frame.views) {
        ++_stats.cameras;
        for (uint32_t b = view.firstBatch; b < view.firstBatch + view.batchCount; ++b) {
            const Batch& batch = _frame.batches[b];
            int tris = static_cast<int>(batch.mesh->TriangleCount());
            if (batch.visible > 0) {
                ++_stats.drawCalls;
                ++_stats.batches;
                _stats.instances += static_cast<int>(batch.visible);
                _stats.triangles += tris * static_cast<int>(batch.visible);
                _stats.visibleRenderers += static_cast<int>(batch.visible);
            }
            // Outlined instances are drawn a second time. A 100-triangle mesh with 5 visible
            // instances, 2 of them outlined, counts 2 draw calls and 700 triangles.
            if (batch.outlined > 0) {
                ++_stats.drawCalls;
                ++_stats.outlineDrawCalls;
                _stats.triangles += tris * static_cast<int>(batch.outlined);
            }
            if (batch.silhouette > 0) {
                ++_stats.drawCalls;
                ++_stats.silhouetteDrawCalls;
                _stats.triangles += tris * static_cast<int>(batch.visible);
            }
        }
        if (_environment.gradient && !view.target && view.camera->clearFlags == CameraClearFlags::SolidColor)
            ++_stats.drawCalls;  // the backdrop
        // One draw call per view for all its particles, each a quad of two triangles.
        if (view.particleCount > 0) {
            ++_stats.drawCalls;
            _stats.particles += static_cast<int>(view.particleCount);
            _stats.triangles += 2 * static_cast<int>(view.particleCount);
        }
    }
    for (const View& view : _frame.views) {
        if (!view.shadows) continue;
        for (uint32_t b = view.firstBatch; b < view.firstBatch + view.batchCount; ++b) {
            const Batch& batch = _frame.batches[b];
            if (!batch.castsShadows) continue;
            ++_stats.drawCalls;
            ++_stats.shadowDrawCalls;
            // Uses total, since visible is 0 in a shadow batch.
            _stats.triangles += static_cast<int>(batch.mesh->TriangleCount() * batch.total);
        }
    }
    if (_frame.ui) {
        for (const UiDrawCommand& cmd : _frame.ui->commands) {
            if (cmd.indexCount == 0) continue;
            ++_stats.drawCalls;
            ++_stats.uiDrawCalls;
            _stats.triangles += static_cast<int>(cmd.indexCount / 3);
        }
    }
}

}  // namespace Engine
