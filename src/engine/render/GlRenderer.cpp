/*
 * Draws a prepared frame through OpenGL 3.3 or GLES 3.0: uploads changed meshes and textures,
 * renders the cameras into an off-screen scene buffer or their own targets, then shows that scene
 * and lays the UI over it. Create links the programs and installs hooks through which dying meshes
 * and textures queue their GL names. Draw first deletes those names, then runs DrawViews,
 * ShowScene and DrawUi, and can skip the scene or part of the UI when an earlier result still
 * holds. The Ensure methods allocate lazily, and Impl keeps GL objects, their sizes and a byte
 * ledger between frames.
 */
#include "engine/render/internal/GlRenderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2, the browser's GLES 3.0
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/internal/GlShaders.h"

namespace Engine {

namespace {

// Indexes both UniformNames and Program::loc, so an entry added here needs its name at the same
// position there. U_Count stays last because it sizes both arrays.
enum Uniform {
    U_ViewProj,
    U_Deform0,
    U_Deform1,
    U_DeformBase,
    U_Viewport,
    U_CameraPos,
    U_ToLight,
    U_LightColor,
    U_AmbientSky,
    U_AmbientGround,
    U_FogColor,
    U_Fog,
    U_Rim,
    U_Gloss,
    U_Unlit,
    U_HasBaseMap,
    U_BaseMap,
    U_ShadowTaps,
    U_ShadowStrength,
    U_ShadowTexel,
    U_ShadowMatrix,
    U_ShadowMap,
    U_CameraRight,
    U_CameraUp,
    U_Screen,
    U_Texture,
    U_AlphaOnly,
    U_Silhouette,
    U_SilhouettePull,
    U_Pictures,
    U_TextureRed,
    U_SkyTop,
    U_SkyLow,
    U_Count
};
// A name too few would leave a null pointer at the end, which Link would pass to
// glGetUniformLocation.
const char* const UniformNames[U_Count] = {
    "u_ViewProj",     "u_Deform0",   "u_Deform1",     "u_DeformBase",     "u_Viewport",
    "u_CameraPos",    "u_ToLight",   "u_LightColor",  "u_AmbientSky",     "u_AmbientGround",
    "u_FogColor",     "u_Fog",       "u_Rim",         "u_Gloss",          "u_Unlit",
    "u_HasBaseMap",   "u_BaseMap",   "u_ShadowTaps",  "u_ShadowStrength", "u_ShadowTexel",
    "u_ShadowMatrix", "u_ShadowMap", "u_CameraRight", "u_CameraUp",       "u_Screen",
    "u_Texture",      "u_AlphaOnly", "u_Silhouette",  "u_SilhouettePull", "u_Pictures",
    "u_TextureRed",   "u_SkyTop",    "u_SkyLow"};

// A linked GL program with its uniform locations looked up once. An entry of loc is -1 when the
// program has no such active uniform, and loc holds nothing usable until Link succeeds.
struct Program {
    GLuint id = 0;
    GLint loc[U_Count];
};

// GL names whose owners died since the last frame; deleted at the start of the next Draw.
std::vector<GLuint>& PendingTextures() {
    // A function-local static exists from its first use, so a hook can queue a name whatever the
    // order of static initialisation. The queues belong to the process, not to one renderer.
    static std::vector<GLuint> v;
    return v;
}
std::vector<GLuint>& PendingBuffers() {
    static std::vector<GLuint> v;
    return v;
}
std::vector<GLuint>& PendingArrays() {
    static std::vector<GLuint> v;
    return v;
}
std::vector<GLuint>& PendingFramebuffers() {
    static std::vector<GLuint> v;
    return v;
}
std::vector<GLuint>& PendingRenderbuffers() {
    static std::vector<GLuint> v;
    return v;
}

// Installed as Texture::ReleaseGpuHook. Queuing makes no GL call, so a texture may die at a point
// where touching GL state would disturb drawing.
void QueueTexture(uint32_t t) { PendingTextures().push_back(t); }
// Zero names are left out, since a mesh that was not uploaded has none. Vertex and index buffers
// share one queue because glDeleteBuffers takes both.
void QueueMesh(uint32_t vao, uint32_t vbo, uint32_t ibo) {
    if (vao) PendingArrays().push_back(vao);
    if (vbo) PendingBuffers().push_back(vbo);
    if (ibo) PendingBuffers().push_back(ibo);
}
// Takes a target's framebuffer and depth renderbuffer. The colour texture is not passed here; a
// target without depth gives 0, which is skipped.
void QueueFbo(uint32_t fbo, uint32_t depth) {
    if (fbo) PendingFramebuffers().push_back(fbo);
    if (depth) PendingRenderbuffers().push_back(depth);
}

// Returns the shader name, or 0 with the compiler's log in `error`. The failed shader is deleted
// here, so the caller has nothing to clean up. Logs longer than the 2048-byte buffer are cut off.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources that share one header, so `defines` reaches both stages and
// one vertex source can serve several programs. Returns false with the reason in `error`; `p.loc`
// is filled only on success.
bool Link(Program& p, bool es, const char* defines, const char* vs, const char* fs, std::string& error) {
    std::string head = GlShaders::Header(es, defines);
    GLuint v = Compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Deleting an attached shader just marks it; GL frees it once the program no longer holds it.
    // Doing it before the status check covers success and failure alike.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        return false;
    }
    // Every program is asked for the full list of names. GL answers -1 for those it lacks or that
    // its compiler dropped, and the setters below skip these.
    for (int i = 0; i < U_Count; ++i) p.loc[i] = glGetUniformLocation(p.id, UniformNames[i]);
    return true;
}

// Like the other setters here, this writes to the program currently in use, so glUseProgram(p.id)
// has to come first. With another program bound, the location would refer to some other uniform or
// to none.
void SetVec3(const Program& p, Uniform u, const Vector3& v) {
    if (p.loc[u] >= 0) glUniform3f(p.loc[u], v.x, v.y, v.z);
}
void SetColor3(const Program& p, Uniform u, const Color& c) {
    if (p.loc[u] >= 0) glUniform3f(p.loc[u], c.r, c.g, c.b);
}
void SetMat(const Program& p, Uniform u, const Matrix4& m) {
    // GL_FALSE because the matrix is already stored column by column, the order GL expects, so
    // m[0][0] starts 16 consecutive floats.
    if (p.loc[u] >= 0) glUniformMatrix4fv(p.loc[u], 1, GL_FALSE, &m[0][0]);
}
void SetInt(const Program& p, Uniform u, int v) {
    if (p.loc[u] >= 0) glUniform1i(p.loc[u], v);
}
void SetFloat(const Program& p, Uniform u, float v) {
    if (p.loc[u] >= 0) glUniform1f(p.loc[u], v);
}
void SetVec2(const Program& p, Uniform u, float x, float y) {
    if (p.loc[u] >= 0) glUniform2f(p.loc[u], x, y);
}
void SetVec4(const Program& p, Uniform u, const Vector4& v) {
    if (p.loc[u] >= 0) glUniform4f(p.loc[u], v.x, v.y, v.z, v.w);
}

// Grows a stream buffer to hold `bytes` and replaces its contents.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // The buffer stays bound afterwards. For GL_ELEMENT_ARRAY_BUFFER that binding is part of the
    // bound vertex array, so the right vertex array must be bound before the call.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Grows by at least half so that slowly rising sizes do not reallocate each time: with a
        // capacity of 1000, a request for 1001 bytes gives 1500, while one for 4000 gives exactly
        // 4000. The capacity never shrinks.
        capacity = std::max(bytes, capacity + capacity / 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver hands a fresh block instead of waiting for the GPU.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    // With zero bytes the storage is still renewed but nothing is copied, so an empty list may
    // pass a null data pointer.
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// All GL state that outlives a frame. The Ensure methods compare the stored sizes with what is
// asked for and reallocate on a difference; the GL names stay the same across such reallocations.
struct GlRenderer::Impl {
    bool es = false;
    // What the GPU holds for us, by GL name (names are per object kind).
    struct Allocation {
        size_t bytes;
        int kind;  // 0 picture texture, 1 render target, 2 buffer
    };
    // GL numbers textures, renderbuffers and buffers separately, so texture 5 and buffer 5 can
    // exist together. One shared map would mix up their sizes.
    std::unordered_map<GLuint, Allocation> textureBytes, renderbufferBytes, bufferBytes;
    // Estimates from sizes and formats, not figures from the driver. `peak` is a copy of `memory`
    // taken at its highest total, so its fields belong to the same moment and are not separate
    // maxima.
    GpuMemoryStats memory, peak;
    void Track(std::unordered_map<GLuint, Allocation>& ledger, GLuint name, size_t bytes, int kind);
    void Forget(std::unordered_map<GLuint, Allocation>& ledger, const std::vector<GLuint>& names);
    void Account(const Allocation& a, bool add);
    // One program per kind of drawing, linked in Create. Mesh, outline, silhouette and depth share
    // a vertex source and differ by its defines, which lets them draw the same vertex arrays and
    // instance data.
    Program mesh, outline, silhouette, depth, particle, ui, backdrop;
    GLuint backdropVao = 0;  // no attributes: the backdrop's triangle comes from gl_VertexID
    // One buffer holds the instances of the whole frame; a batch finds its own through its `first`
    // index.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint particleVao = 0, particleQuad = 0, particleVbo = 0;
    size_t particleCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVboCapacity = 0, uiIboCapacity = 0;
    GLuint white = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, resolveFbo = 0, resolveColor = 0, keptFbo = 0, keptColor = 0;
    // These describe the storage now allocated. sceneSamples holds the requested count, not the
    // one the driver allowed, and starts at -1 so that no real request matches it.
    int sceneW = 0, sceneH = 0, sceneSamples = -1, resolveW = 0, resolveH = 0, keptW = 0, keptH = 0;

    void Drain();
    void EnsureMesh(const Mesh& m);
    void EnsureTarget(RenderTexture& rt);
    GLuint TextureName(const Texture* t);
    void EnsureShadowMap(int size);
    void EnsureScene(int w, int h, int samples);
    void EnsureResolve(int w, int h);
    void EnsureKept(int w, int h);
    void SetInstanceAttributes(uint32_t first);
    void DrawBatch(const RenderSystem::Batch& b, uint32_t count);
    void SetDeform(const Program& p, const RenderSystem::Batch& b);
    void DrawShadows(const RenderSystem::Frame& f, const RenderSystem::View& v);
    void DrawView(const RenderSystem::Frame& f, const RenderEnvironment& env, const RenderSystem::View& v, float scale);
    void DrawSilhouettes(const RenderSystem::Frame& f, const RenderSystem::View& v, float vw, float vh);
    void DrawParticles(const RenderSystem::View& v);
    void DrawBackdrop(const RenderEnvironment& env, const RenderSystem::View& v);
    void DrawUi(const UiDrawList& list, int w, int h, GLuint fbo, const int* rect);
};

// Adds an allocation to its category's total or takes it away. Subtraction stops at zero, because
// size_t would otherwise wrap round to a huge figure.
void GlRenderer::Impl::Account(const Allocation& a, bool add) {
    size_t& field = a.kind == 0 ? memory.textures : a.kind == 1 ? memory.targets : memory.buffers;
    field = add ? field + a.bytes : field - std::min(field, a.bytes);
    if (memory.Total() > peak.Total()) peak = memory;
}

// Records the current size of a GL object and may be called again for the same name. The old size
// is taken out under its old kind first, so a buffer going from 1000 to 1500 bytes counts as 1500,
// not 2500.
void GlRenderer::Impl::Track(std::unordered_map<GLuint, Allocation>& ledger, GLuint name, size_t bytes, int kind) {
    // A new entry starts with zero bytes, so there is nothing to subtract for it.
    auto [it, fresh] = ledger.try_emplace(name, Allocation{0, kind});
    if (!fresh) Account(it->second, false);
    it->second = {bytes, kind};
    Account(it->second, true);
}

// Names without a ledger entry are passed over, so a queued object that was not tracked does no
// harm to the totals.
void GlRenderer::Impl::Forget(std::unordered_map<GLuint, Allocation>& ledger, const std::vector<GLuint>& names) {
    for (GLuint n : names) {
        auto it = ledger.find(n);
        if (it == ledger.end()) continue;
        Account(it->second, false);
        ledger.erase(it);
    }
}

// Runs at the start of Draw and in the destructor, when no draw call of this renderer is under
// way. It needs the GL context to be current.
void GlRenderer::Impl::Drain() {
    // The ledger is updated while the queues are still full. GL may hand a deleted name out again,
    // and a stale entry would then describe the wrong object.
    Forget(textureBytes, PendingTextures());
    Forget(bufferBytes, PendingBuffers());
    Forget(renderbufferBytes, PendingRenderbuffers());
    auto& t = PendingTextures();
    if (!t.empty()) glDeleteTextures(static_cast<GLsizei>(t.size()), t.data());
    auto& b = PendingBuffers();
    if (!b.empty()) glDeleteBuffers(static_cast<GLsizei>(b.size()), b.data());
    auto& a = PendingArrays();
    if (!a.empty()) glDeleteVertexArrays(static_cast<GLsizei>(a.size()), a.data());
    auto& f = PendingFramebuffers();
    if (!f.empty()) glDeleteFramebuffers(static_cast<GLsizei>(f.size()), f.data());
    auto& r = PendingRenderbuffers();
    if (!r.empty()) glDeleteRenderbuffers(static_cast<GLsizei>(r.size()), r.data());
    // Cleared once GL has the names. Left in place, they would be deleted again next frame,
    // perhaps after GL had given them to new objects.
    t.clear();
    b.clear();
    a.clear();
    f.clear();
    r.clear();
}

// Uploads a mesh on first use and again whenever its version moves on. The gpu fields are a cache
// written through a const mesh. Changing the vertices without a new version leaves the old data on
// the GPU.
void GlRenderer::Impl::EnsureMesh(const Mesh& m) {
    if (m.gpuVao && m.gpuVersion == m.Version()) return;
    if (!m.gpuVao) {
        glGenVertexArrays(1, &m.gpuVao);
        glGenBuffers(1, &m.gpuVbo);
        glGenBuffers(1, &m.gpuIbo);
    }
    // Interleaved position, normal, uv: 8 floats per vertex.
    size_t n = m.vertices.size();
    // Starts as zeros, so a vertex beyond the end of a shorter normals or uvs array gets a zero
    // normal or zero uv.
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        // Copies raw bytes, which relies on a position being three packed floats. Position takes
        // bytes 0 to 11, normal 12 to 23 and uv 24 to 31, matching the offsets and the 32-byte
        // stride given to GL below.
        std::memcpy(d, &m.vertices[i], 12);
        if (i < m.normals.size()) std::memcpy(d + 3, &m.normals[i], 12);
        if (i < m.uvs.size()) std::memcpy(d + 6, &m.uvs[i], 8);
    }
    // The vertex array must be bound first, because it records the attribute pointers and the
    // index buffer binding set below. DrawBatch then needs to bind just this one object.
    glBindVertexArray(m.gpuVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.gpuVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpuIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
    Track(bufferBytes, m.gpuVbo, data.size() * 4, 2);
    Track(bufferBytes, m.gpuIbo, m.indices.size() * 4, 2);
    // Attributes 3 to 10 are the eight vectors of an instance; a divisor of 1 advances them once
    // per instance instead of once per vertex. Their pointers are left to SetInstanceAttributes,
    // since they change from batch to batch.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    m.gpuVersion = m.Version();
}

// Points attributes 3 to 10 of the bound vertex array at the instance numbered `first`. GL 3.3 and
// GLES 3.0 have no draw call that takes a base instance, so the offset goes into the pointers
// before each batch.
void GlRenderer::Impl::SetInstanceAttributes(uint32_t first) {
    // glVertexAttribPointer remembers the buffer bound at the time of the call, so the instance
    // buffer has to replace whatever was bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t stride = sizeof(RenderSystem::Instance);
    // With a stride of 128 bytes and first = 3, base is 384, and attribute 5 (i = 2) reads from
    // byte 416.
    const size_t base = first * stride;
    for (GLuint i = 0; i < 8; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(base + i * 16));
}

// Gives a render texture storage of its current size. It returns early when the size is unchanged,
// so the contents survive; a resize keeps the GL names but loses the picture. On the long path it
// leaves the target's framebuffer bound.
void GlRenderer::Impl::EnsureTarget(RenderTexture& rt) {
    if (rt.gpuFbo && rt.gpuWidth == rt.Width() && rt.gpuHeight == rt.Height()) return;
    if (!rt.gpuHandle) glGenTextures(1, &rt.gpuHandle);
    if (!rt.gpuFbo) glGenFramebuffers(1, &rt.gpuFbo);
    glBindTexture(GL_TEXTURE_2D, rt.gpuHandle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Width(), rt.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Four bytes per pixel for RGBA8, and the same estimate for 24-bit depth, which is counted as
    // if padded to 32 bits. A 512x512 target with depth counts as 2 MiB.
    const size_t pixels = static_cast<size_t>(rt.Width()) * static_cast<size_t>(rt.Height());
    Track(textureBytes, rt.gpuHandle, pixels * 4, 1);
    // GL's default minifying filter expects mipmaps. This texture has one level, so without a
    // plain filter it would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuHandle, 0);
    if (rt.HasDepth()) {
        if (!rt.gpuDepth) glGenRenderbuffers(1, &rt.gpuDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.Width(), rt.Height());
        Track(renderbufferBytes, rt.gpuDepth, pixels * 4, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderTexture " + std::to_string(rt.Width()) + "x" + std::to_string(rt.Height()) +
                   ": framebuffer incomplete");
    rt.gpuWidth = rt.Width();
    rt.gpuHeight = rt.Height();
    rt.gpuVersion = rt.Version();
    // Fresh targets start as the last clear left them (transparent black by default).
    glClearColor(rt.lastClear.r, rt.lastClear.g, rt.lastClear.b, rt.lastClear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Turns a texture into a GL name, uploading it first if its version has moved on. A null or empty
// texture gives the white pixel. An upload binds the texture to the active unit, so callers select
// their unit before calling.
GLuint GlRenderer::Impl::TextureName(const Texture* t) {
    if (!t) return white;
    if (const RenderTexture* rt = t->AsRenderTexture()) {
        // A target may be sampled before any camera has drawn into it; this creates it, so the
        // shader reads its clear colour.
        EnsureTarget(const_cast<RenderTexture&>(*rt));
        return rt->gpuHandle;
    }
    if (t->gpuHandle && t->gpuVersion == t->Version()) return t->gpuHandle;
    if (t->Width() <= 0 || t->Height() <= 0) return white;
    // Asks which rows changed and clamps them to the picture. An empty range makes the partial
    // path below fail its y0 < y1 test, so the whole picture is sent.
    int y0 = 0, y1 = 0;
    t->TakeChangedRows(y0, y1);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t->Height());
    const bool alpha8 = t->Format() == TextureFormat::Alpha8;
    // One-byte pixels travel as a single red channel, the format that both desktop GL and GLES 3.0
    // accept for R8 storage.
    const GLenum format = alpha8 ? GL_RED : GL_RGBA;
    if (t->gpuHandle && t->gpuWidth == t->Width() && t->gpuHeight == t->Height() && t->gpuFormat == t->Format() &&
        !t->mipmaps && y0 < y1) {
        // Same storage: only the rows that changed travel (atlas glyphs, packed pictures).
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 picture 5 pixels
        // wide would be read with 8-byte rows and come out sheared.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The pointer skips the rows above y0: for an Alpha8 picture 512 wide and y0 = 10 it
        // starts at byte 5120. Mipmapped textures do not come this way, because their smaller
        // levels would keep the old picture.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t->Width(), y1 - y0, format, GL_UNSIGNED_BYTE,
                        t->Pixels().data() + static_cast<size_t>(y0) * static_cast<size_t>(t->Width()) *
                                                 static_cast<size_t>(t->BytesPerPixel()));
        t->gpuVersion = t->Version();
        return t->gpuHandle;
    }
    // First upload, a change of size or format, a mipmapped texture or no known changed rows: the
    // full picture is sent and its storage redefined under the same name.
    if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
    glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha8 ? GL_R8 : GL_RGBA8, t->Width(), t->Height(), 0, format, GL_UNSIGNED_BYTE,
                 t->Pixels().data());
    {
        // A full mip chain adds a quarter, a sixteenth and so on, about a third in total: a
        // 256x256 RGBA picture counts as 262144 + 87381 = 349525 bytes.
        const size_t bytes = static_cast<size_t>(t->Width()) * static_cast<size_t>(t->Height()) * (alpha8 ? 1u : 4u);
        Track(textureBytes, t->gpuHandle, t->mipmaps ? bytes + bytes / 3 : bytes, 0);
    }
    t->ReleasePixels();  // the GPU holds them; a texture decoded from a file decodes again if asked
    // One coverage channel reads as white with that alpha, so shaders sample it like RGBA.
    // WebGL 2 has no swizzle: there the UI shader reads the red channel itself (u_TextureRed).
#ifndef __EMSCRIPTEN__
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha8 ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha8 ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha8 ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha8 ? GL_RED : GL_ALPHA);
#endif
    // Describes the storage just made. The next change compares against these three fields to
    // decide whether it can go by rows.
    t->gpuWidth = t->Width();
    t->gpuHeight = t->Height();
    t->gpuFormat = t->Format();
    bool linear = t->filter == TextureFilter::Linear;
    if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // The mipmap filters are chosen only when the levels were generated just above; asking for
    // them without levels would make the texture incomplete.
    GLint minFilter =
        t->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->gpuVersion = t->Version();
    return t->gpuHandle;
}

// Allocates the square depth texture that DrawShadows fills and the mesh shader reads. One map
// serves all views in turn, so its contents are valid just for the view drawn last.
void GlRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowSize == size) return;
    if (!shadowTex) {
        glGenTextures(1, &shadowTex);
        glGenFramebuffers(1, &shadowFbo);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    Track(textureBytes, shadowTex, static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, not the
    // depth itself. Together with the linear filter this lets GL blend neighbouring comparisons
    // and soften the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // 3.3 would otherwise call the framebuffer incomplete. The setting is stored in this
    // framebuffer and need not be repeated.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
}

// Allocates the colour and depth buffers that the screen's cameras share. A change of size or
// sample count discards the picture, which is why Draw compares the same three values before
// reusing a scene.
void GlRenderer::Impl::EnsureScene(int w, int h, int samples) {
    if (w == sceneW && h == sceneH && samples == sceneSamples) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The driver may offer fewer samples than asked for. A request for 8 on a limit of 4 allocates
    // 4.
    int s = std::min(samples, static_cast<int>(maxSamples));
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    // Zero samples means plain single-sampled storage, which still takes one sample's worth of
    // memory, hence the minimum of 1.
    const size_t sceneBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * static_cast<size_t>(std::max(1, s));
    Track(renderbufferBytes, sceneColor, sceneBytes, 1);
    Track(renderbufferBytes, sceneDepth, sceneBytes, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Renderer: scene framebuffer incomplete");
    sceneW = w;
    sceneH = h;
    // Stores the request, not the clamped count. With 8 asked and 4 given, storing 4 would fail
    // the comparison at the top and reallocate on every call.
    sceneSamples = samples;
}

// A single-sampled copy of the multisampled scene, for scaling it onto the screen.
void GlRenderer::Impl::EnsureResolve(int w, int h) {
    // Called from ShowScene, which overwrites the full buffer straight after, so losing the
    // contents on a resize does not matter.
    if (resolveFbo && resolveW == w && resolveH == h) return;
    if (!resolveFbo) {
        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    Track(renderbufferBytes, resolveColor, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    resolveW = w;
    resolveH = h;
}

// The kept copy of the last frame drawn (scene and UI), at the screen's size.
void GlRenderer::Impl::EnsureKept(int w, int h) {
    // New storage has undefined contents. Draw therefore redraws the full rectangle whenever the
    // kept size differs from the screen's.
    if (keptFbo && keptW == w && keptH == h) return;
    if (!keptFbo) {
        glGenFramebuffers(1, &keptFbo);
        glGenRenderbuffers(1, &keptColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, keptColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    Track(renderbufferBytes, keptColor, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Renderer: frame copy incomplete");
    keptW = w;
    keptH = h;
}

// Sets the deformation for one batch on program `p`, which must be in use. The mesh, outline,
// silhouette and depth passes call it alike, so an object's outline and shadow follow its squash
// and wobble.
void GlRenderer::Impl::SetDeform(const Program& p, const RenderSystem::Batch& b) {
    if (b.skinned) {
        const DeformParams& d = b.skinned->deform;
        SetVec4(p, U_Deform0, Vector4(d.squash, d.stretch, d.wobbleAmplitude, d.wobbleFrequency));
        SetVec4(p, U_Deform1, Vector4(d.stretchDirection, d.wobblePhase));
        SetFloat(p, U_DeformBase, b.skinned->BaseHeight());
    } else {
        // Uniforms keep their value between draws, so a rigid batch has to write zeros or it would
        // inherit the deformation of the skinned batch before it.
        SetVec4(p, U_Deform0, Vector4(0.0f));
        SetVec4(p, U_Deform1, Vector4(0.0f));
        SetFloat(p, U_DeformBase, 0.0f);
    }
}

// Draws the first `count` instances of a batch with the program in use. Callers pass total,
// visible or outlined, so the instances meant by the smaller counts must come first in the batch's
// range.
void GlRenderer::Impl::DrawBatch(const RenderSystem::Batch& b, uint32_t count) {
    // Must come before the bind, because it creates the vertex array on first use and may leave it
    // bound with its own buffers.
    EnsureMesh(*b.mesh);
    glBindVertexArray(b.mesh->gpuVao);
    SetInstanceAttributes(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

// Renders the depth of one view's casters as seen through its shadow matrix. It leaves its own
// framebuffer, viewport and program bound; DrawView, which follows, sets its own.
void GlRenderer::Impl::DrawShadows(const RenderSystem::Frame& f, const RenderSystem::View& v) {
    EnsureShadowMap(f.quality.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor box, so writing is switched on and the scissor
    // off before clearing; otherwise old shadows could remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a surface write depth, so an open or single-sided mesh casts a shadow
    // whichever way it faces the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(depth.id);
    SetMat(depth, U_ViewProj, v.shadowMatrix);
    SetVec2(depth, U_Viewport, static_cast<float>(shadowSize), static_cast<float>(shadowSize));
    for (uint32_t i = v.firstBatch; i < v.firstBatch + v.batchCount; ++i) {
        const auto& b = f.batches[i];
        if (!b.castsShadows) continue;
        SetDeform(depth, b);
        // Uses the total, not the visible count: an object outside the camera's view can still
        // throw its shadow into it.
        DrawBatch(b, b.total);
    }
}

// Draws one camera's view in a fixed order: clear, opaque objects, backdrop, outlines,
// silhouettes, transparent objects, particles. The later steps test against the depth the opaque
// ones wrote. `scale` turns screen pixels into scene buffer pixels.
void GlRenderer::Impl::DrawView(const RenderSystem::Frame& f, const RenderEnvironment& env, const RenderSystem::View& v,
                                float scale) {
    if (v.target) {
        EnsureTarget(*v.target);
        glBindFramebuffer(GL_FRAMEBUFFER, v.target->gpuFbo);
        glFrontFace(GL_CCW);  // the flipped projection mirrors the winding once more
        // The render scale applies to the screen's scene buffer; a target is drawn at its own full
        // size.
        scale = 1.0f;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFrontFace(GL_CW);  // the view's Z flip mirrors the authored winding
    }
    // With a scale of 0.5, a viewport starting at x = 960 and 960 wide becomes 480 and 480.
    // Fractions are cut off, and width and height stay at 1 or more so that the viewport is not
    // empty.
    GLint vx = static_cast<GLint>(v.viewport.x * scale), vy = static_cast<GLint>(v.viewport.y * scale);
    GLsizei vw = std::max(1, static_cast<int>(v.viewport.z * scale)), vh = std::max(1, static_cast<int>(v.viewport.w * scale));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering part
    // of the buffer would wipe what other cameras drew beside it.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // Clears obey the write masks too, so both are opened before the switch below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (v.camera->clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = v.camera->clearColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Remembered so that EnsureTarget can fill new storage with the same colour after a
            // resize.
            if (v.target) v.target->lastClear = c;
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    const Program& p = mesh;
    glUseProgram(p.id);
    SetMat(p, U_ViewProj, v.viewProjection);
    SetVec2(p, U_Viewport, static_cast<float>(vw), static_cast<float>(vh));
    SetVec3(p, U_CameraPos, v.position);
    SetVec3(p, U_ToLight, -f.lightDirection);
    SetColor3(p, U_LightColor, f.lightColor);
    SetColor3(p, U_AmbientSky, env.ambientSky);
    SetColor3(p, U_AmbientGround, env.ambientGround);
    SetColor3(p, U_FogColor, env.fogColor);
    // Without a gradient both sky colours equal the fog colour, so a mix of them is the plain fog
    // colour.
    SetColor3(p, U_SkyTop, env.gradient ? env.skyTop : env.fogColor);
    SetColor3(p, U_SkyLow, env.gradient ? env.skyLow : env.fogColor);
    SetVec2(p, U_Fog, env.fogStart, env.fogEnd);
    // Samplers take a texture unit number, not a texture name: unit 0 for the base map, unit 1 for
    // the shadow map.
    SetInt(p, U_BaseMap, 0);
    SetInt(p, U_ShadowMap, 1);
    // Shadows need both the view's request and an existing map; otherwise the tap count passed to
    // the shader is 0.
    bool shadows = v.shadows && shadowTex;
    SetInt(p, U_ShadowTaps, shadows ? f.quality.shadowFilter : 0);
    SetFloat(p, U_ShadowStrength, f.shadowStrength);
    SetFloat(p, U_ShadowTexel, shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
    // Matrix4(0.5f) puts 0.5 on the diagonal and the last column adds 0.5, which moves clip space
    // -1..1 to texture space 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    Matrix4 bias(0.5f);
    bias[3] = Vector4(0.5f, 0.5f, 0.5f, 1.0f);
    SetMat(p, U_ShadowMatrix, bias * v.shadowMatrix);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Runs over the view's batches and draws those on one side of the transparent flag, in the
    // order of the frame's list. It expects the mesh program in use, with blending and depth
    // writing set by the caller.
    auto drawPass = [&](bool transparent) {
        for (uint32_t i = v.firstBatch; i < v.firstBatch + v.batchCount; ++i) {
            const auto& b = f.batches[i];
            if (b.visible == 0 || b.transparent != transparent) continue;
            const Material::Resolved& mv = b.material->Values();
            // Unit 0 is selected before TextureName, because an upload binds to the active unit.
            // On unit 1 it would push out the shadow map.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureName(mv.baseMap));
            SetInt(p, U_HasBaseMap, mv.baseMap ? 1 : 0);
            SetInt(p, U_Unlit, b.material->Kind() == ShaderKind::Unlit ? 1 : 0);
            SetDeform(p, b);
            DrawBatch(b, b.visible);
        }
    };
    drawPass(false);
    // Left out when the camera clears just depth or nothing, since the backdrop would then cover
    // the picture of the cameras drawn before it.
    if (env.gradient && !v.target && v.camera->clearFlags == CameraClearFlags::SolidColor) DrawBackdrop(env, v);

    // Outlines: the back faces of a slightly fattened hull, behind the object's own surface.
    glUseProgram(outline.id);
    SetMat(outline, U_ViewProj, v.viewProjection);
    SetVec2(outline, U_Viewport, static_cast<float>(vw), static_cast<float>(vh));
    glCullFace(GL_FRONT);
    for (uint32_t i = v.firstBatch; i < v.firstBatch + v.batchCount; ++i) {
        const auto& b = f.batches[i];
        if (b.outlined == 0) continue;
        SetDeform(outline, b);
        DrawBatch(b, b.outlined);
    }
    // Back to culling rear faces. The silhouettes and the transparent pass depend on it.
    glCullFace(GL_BACK);
    DrawSilhouettes(f, v, static_cast<float>(vw), static_cast<float>(vh));

    // The outline or silhouette program may be in use here. The mesh program kept the uniforms set
    // earlier, so binding it again is enough.
    glUseProgram(p.id);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75. Using the colour factors for alpha as well would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against opaque depth but write none, so one of them does not
    // cut out another drawn behind it later.
    glDepthMask(GL_FALSE);
    drawPass(true);
    DrawParticles(v);
    // Restored for the next view, whose depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The air's gradient where nothing opaque was drawn (on the far plane, no depth written).
void GlRenderer::Impl::DrawBackdrop(const RenderEnvironment& env, const RenderSystem::View& v) {
    glUseProgram(backdrop.id);
    // The inverse goes into the slot that holds the forward matrix in other programs. It leads
    // from clip space back to the world, so a direction can be found for a point on the screen.
    SetMat(backdrop, U_ViewProj, glm::inverse(v.viewProjection));
    SetColor3(backdrop, U_FogColor, env.fogColor);
    SetColor3(backdrop, U_SkyTop, env.skyTop);
    SetColor3(backdrop, U_SkyLow, env.skyLow);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(backdropVao);
    // One triangle with no vertex buffer. Core profile GL still requires a bound vertex array,
    // which is why the empty one exists.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glUseProgram(mesh.id);
}

// Front faces of what asked for a silhouette, only where something nearer hides them, blended
// over without writing depth. After the opaque objects, before the transparent ones.
void GlRenderer::Impl::DrawSilhouettes(const RenderSystem::Frame& f, const RenderSystem::View& v, float vw, float vh) {
    bool started = false;
    for (uint32_t i = v.firstBatch; i < v.firstBatch + v.batchCount; ++i) {
        const auto& b = f.batches[i];
        if (b.silhouette <= 0.0f || b.visible == 0) continue;
        // GL state is switched at the first batch that needs it, so a view without silhouettes
        // pays for nothing but the loop.
        if (!started) {
            started = true;
            glUseProgram(silhouette.id);
            SetMat(silhouette, U_ViewProj, v.viewProjection);
            SetVec2(silhouette, U_Viewport, vw, vh);
            SetVec3(silhouette, U_CameraPos, v.position);
            // The reversed test passes just where the stored depth is nearer than the fragment,
            // that is, where the object is hidden.
            glDepthFunc(GL_GREATER);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        SetFloat(silhouette, U_Silhouette, b.silhouette);
        SetFloat(silhouette, U_SilhouettePull, b.silhouettePull);
        SetDeform(silhouette, b);
        DrawBatch(b, b.visible);
    }
    // If nothing was drawn no state was changed, so there is nothing to restore.
    if (!started) return;
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws a view's particles as camera-facing quads, four strip corners per instance. Blending on
// and depth writing off come from DrawView, which calls this after the transparent objects.
void GlRenderer::Impl::DrawParticles(const RenderSystem::View& v) {
    if (v.particleCount == 0) return;
    // The quads turn with the camera, and the winding that counts as front differs between the
    // screen and a target, so culling is off here.
    glDisable(GL_CULL_FACE);
    glUseProgram(particle.id);
    SetMat(particle, U_ViewProj, v.viewProjection);
    // Camera axes in world space: rows of the view rotation (undoing the Z flip does not matter
    // for right and up).
    Matrix4 inv = glm::inverse(v.view);
    // The inverse of the view leads from camera to world, so its first two columns are the
    // camera's right and up axes. Normalising removes any scale.
    Vector3 right(inv[0]), up(inv[1]);
    SetVec3(particle, U_CameraRight, glm::normalize(right));
    SetVec3(particle, U_CameraUp, glm::normalize(up));
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const size_t stride = sizeof(RenderSystem::ParticleVertex);
    // Particles of all views share one buffer, so the pointers start at this view's first one, as
    // SetInstanceAttributes does for meshes.
    const size_t base = v.firstParticle * stride;
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(base + 16));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(v.particleCount));
    glEnable(GL_CULL_FACE);
}

// Into `fbo`, only inside `rect` (screen pixels) when given.
void GlRenderer::Impl::DrawUi(const UiDrawList& list, int w, int h, GLuint fbo, const int* rect) {
    if (list.commands.empty() || list.vertices.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    // The list is laid out for its own screen size; it is stretched onto the framebuffer.
    float sw = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(w);
    float sh = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(h);
    SetVec2(ui, U_Screen, sw, sh);
    SetInt(ui, U_Texture, 0);
    SetInt(ui, U_Pictures, 1);
    // Unit 1 is active while TextureName runs, so an upload of the shared picture texture lands
    // there. Unit 0 is selected again afterwards for the textures of the commands.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureName(list.pictures));
    glActiveTexture(GL_TEXTURE0);
    // Bound before streaming, because the index buffer binding made by Stream is recorded in the
    // bound vertex array.
    glBindVertexArray(uiVao);
    Stream(GL_ARRAY_BUFFER, uiVbo, uiVboCapacity, list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    Stream(GL_ELEMENT_ARRAY_BUFFER, uiIbo, uiIboCapacity, list.indices.data(), list.indices.size() * 4);
    Track(bufferBytes, uiVbo, uiVboCapacity, 2);
    Track(bufferBytes, uiIbo, uiIboCapacity, 2);
    glActiveTexture(GL_TEXTURE0);
    // Factors from list units to framebuffer pixels. A list 960 wide on a framebuffer 1920 wide
    // gives kx = 2, so a clip at x = 100 with width 50 becomes 200 to 300.
    float kx = static_cast<float>(w) / sw, ky = static_cast<float>(h) / sh;
    for (const UiDrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        int x0 = 0, y0 = 0, x1 = w, y1 = h;
        // A negative clip width means the command is not clipped. A width of zero is a real clip
        // that hides the command.
        if (cmd.clip.z >= 0) {
            x0 = static_cast<int>(cmd.clip.x * kx);
            y0 = static_cast<int>(cmd.clip.y * ky);
            x1 = x0 + static_cast<int>(std::max(0.0f, cmd.clip.z * kx));
            y1 = y0 + static_cast<int>(std::max(0.0f, cmd.clip.w * ky));
        }
        // Intersects the clip with `rect`, whose last two values are a width and a height, not
        // corners.
        if (rect) {
            x0 = std::max(x0, rect[0]);
            y0 = std::max(y0, rect[1]);
            x1 = std::min(x1, rect[0] + rect[2]);
            y1 = std::min(y1, rect[1] + rect[3]);
        }
        // An empty intersection has nothing to show. Skipping it also keeps negative sizes from
        // glScissor, which rejects them.
        if (x1 <= x0 || y1 <= y0) continue;
        if (cmd.clip.z >= 0 || rect) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureName(cmd.texture));
        SetInt(ui, U_AlphaOnly, cmd.alphaOnlyTexture ? 1 : 0);
#ifdef __EMSCRIPTEN__
        SetInt(ui, U_TextureRed, cmd.texture && cmd.texture->Format() == TextureFormat::Alpha8 ? 1 : 0);
#endif
        // The last argument is a byte offset into the bound index buffer: with 4-byte indices,
        // firstIndex = 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * 4));
    }
    // The scissor box limits blits as well as drawing, so it must be off before Draw copies the
    // kept frame to the screen.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}

// Needs a current GL context. Returns null with the reason in `error` when the version is too low,
// a shader fails or GL reports an error.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
#ifdef __EMSCRIPTEN__
    const bool es = true;  // a WebGL 2 context, asked for by the window
    const int version = 30;
#else
    bool es = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
#endif
    // Versions are major times ten plus minor, so 33 stands for 3.3 and dividing by ten splits the
    // number again for the message.
    if ((es && version < 30) || (!es && version < 33)) {
        error = "OpenGL " + std::string(es ? "ES 3.0" : "3.3") + " needed, the context offers " + std::to_string(version / 10) +
                "." + std::to_string(version % 10);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& g = *r->_impl;
    g.es = es;
    // The haze source goes in front of both fragment shaders, so objects and the backdrop work
    // from the same haze code.
    const std::string meshFragment = std::string(GlShaders::Haze) + GlShaders::MeshFragment;
    const std::string backdropFragment = std::string(GlShaders::Haze) + GlShaders::BackdropFragment;
    // The chain stops at the first failure, so `error` describes that program and is not
    // overwritten by a later one.
    if (!Link(g.mesh, es, "", GlShaders::MeshVertex, meshFragment.c_str(), error) ||
        !Link(g.backdrop, es, "", GlShaders::BackdropVertex, backdropFragment.c_str(), error) ||
        !Link(g.outline, es, "#define OUTLINE\n", GlShaders::MeshVertex, GlShaders::OutlineFragment, error) ||
        !Link(g.silhouette, es, "#define SILHOUETTE\n", GlShaders::MeshVertex, GlShaders::SilhouetteFragment, error) ||
        !Link(g.depth, es, "#define DEPTH\n", GlShaders::MeshVertex, GlShaders::DepthFragment, error) ||
        !Link(g.particle, es, "", GlShaders::ParticleVertex, GlShaders::ParticleFragment, error) ||
        !Link(g.ui, es, "", GlShaders::UiVertex, GlShaders::UiFragment, error))
        return nullptr;
    glGenBuffers(1, &g.instanceVbo);
    glGenVertexArrays(1, &g.backdropVao);

    glGenVertexArrays(1, &g.particleVao);
    glBindVertexArray(g.particleVao);
    glGenBuffers(1, &g.particleQuad);
    // Corners in strip order: bottom left, bottom right, top left, top right. They form two
    // triangles of a unit square centred on the particle.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, g.particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &g.particleVbo);
    // The two vectors of a particle advance once per instance. Their pointers are set in
    // DrawParticles, because the start differs from view to view.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glGenBuffers(1, &g.uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
    glEnableVertexAttribArray(0);
    // These pointers are set once. Stream later replaces the storage but keeps the buffer's name,
    // which is what the vertex array refers to.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes normalised to 0..1, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    // Stands in for a null or empty texture, so a shader can sample without a special case;
    // multiplying by white changes nothing.
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Installed after the programs have linked. If the error check below fails, `r` is destroyed
    // and its destructor removes the hooks again.
    Texture::ReleaseGpuHook = QueueTexture;
    Mesh::ReleaseGpuHook = QueueMesh;
    RenderTexture::ReleaseFboHook = QueueFbo;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return nullptr;
    }
    const auto* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Renderer on ") + (es ? "OpenGL ES" : "desktop OpenGL") + ": " + (versionText ? versionText : "?") +
              ", " + (device ? device : "?"));
    return r;
}

GlRenderer::~GlRenderer() {
    // Names still held by meshes and textures die with the context; forget the queue.
    Texture::ReleaseGpuHook = nullptr;
    // The hooks go before the final Drain, so objects that outlive the renderer no longer queue
    // names here.
    Mesh::ReleaseGpuHook = nullptr;
    RenderTexture::ReleaseFboHook = nullptr;
    // Still makes GL calls for names queued since the last frame, so the context must be current
    // when the renderer is destroyed.
    _impl->Drain();
}

// Produces one frame on the screen. `r` says what may be reused: the scene buffer, or also the
// kept frame outside one UI rectangle. The sizes are checked here too, so a resize overrides a
// request for reuse.
void GlRenderer::Draw(const RenderSystem::Frame& f, const RenderEnvironment& env, int screenW, int screenH, const Reuse& r) {
    Impl& g = *_impl;
    g.Drain();
    // The scene buffer's size: a 1920x1080 screen at a render scale of 0.75 gives 1440x810. The
    // minimum of 1 keeps a tiny or zero-sized window from asking for empty buffers.
    int sw = std::max(1, static_cast<int>(static_cast<float>(screenW) * f.quality.renderScale));
    int sh = std::max(1, static_cast<int>(static_cast<float>(screenH) * f.quality.renderScale));
    bool anyScreen = false;
    for (const auto& v : f.views) anyScreen = anyScreen || !v.target;
    // The old scene is reusable if its buffer still has the size and sample count wanted now. When
    // no camera draws to the screen that buffer is not shown, so its size does not matter.
    bool sameScene = r.sameScene && (!anyScreen || (g.sceneW == sw && g.sceneH == sh && g.sceneSamples == f.quality.msaaSamples));
    if (!sameScene) DrawViews(f, env, screenW, sw, sh);
    // Without a kept copy, scene and UI go straight to the window's framebuffer, which saves one
    // full-screen blit.
    if (!r.keepFrame) {
        ShowScene(anyScreen, sw, sh, screenW, screenH, 0, nullptr);
        if (f.ui) g.DrawUi(*f.ui, screenW, screenH, 0, nullptr);
        glBindVertexArray(0);
        return;
    }
    // Must be worked out before EnsureKept, which updates keptW and keptH. After a resize from
    // 800x600 to 1024x768 the test is false, and the rectangle stays the full screen.
    bool partial = sameScene && r.uiRectOnly && g.keptW == screenW && g.keptH == screenH;
    g.EnsureKept(screenW, screenH);
    int rect[4] = {0, 0, screenW, screenH};
    if (partial && f.ui) {
        // UI pixels to screen pixels, rounded outwards with a pixel to spare for smoothed edges.
        float kx = static_cast<float>(screenW) / static_cast<float>(f.ui->screenWidth > 0 ? f.ui->screenWidth : screenW);
        float ky = static_cast<float>(screenH) / static_cast<float>(f.ui->screenHeight > 0 ? f.ui->screenHeight : screenH);
        // With uiRect.x = 101, width 50 and kx = 1.5, the left edge is 151.5, rounded to 151 and
        // moved to 149; the right edge is 226.5, rounded to 227 and moved to 229.
        int x0 = std::max(0, static_cast<int>(std::floor(r.uiRect.x * kx)) - 2);
        int y0 = std::max(0, static_cast<int>(std::floor(r.uiRect.y * ky)) - 2);
        int x1 = std::min(screenW, static_cast<int>(std::ceil((r.uiRect.x + r.uiRect.z) * kx)) + 2);
        int y1 = std::min(screenH, static_cast<int>(std::ceil((r.uiRect.y + r.uiRect.w) * ky)) + 2);
        rect[0] = x0;
        rect[1] = y0;
        // A rectangle wholly outside the screen would give a negative size; it becomes 0 and the
        // redraw below is skipped.
        rect[2] = std::max(0, x1 - x0);
        rect[3] = std::max(0, y1 - y0);
    }
    if (rect[2] > 0 && rect[3] > 0) {
        ShowScene(anyScreen, sw, sh, screenW, screenH, g.keptFbo, rect);
        if (f.ui) g.DrawUi(*f.ui, screenW, screenH, g.keptFbo, rect);
    }
    // The kept frame is copied even if nothing was redrawn, because a window's back buffer has no
    // defined contents after a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unbinding keeps a later index buffer binding elsewhere from altering the last vertex array
    // used.
    glBindVertexArray(0);
}

// Uploads the frame's instances and particles once, then draws the views in list order. Batches
// and views refer to these buffers by index, so the upload has to come first.
void GlRenderer::DrawViews(const RenderSystem::Frame& f, const RenderEnvironment& env, int screenW, int sw, int sh) {
    Impl& g = *_impl;
    Stream(GL_ARRAY_BUFFER, g.instanceVbo, g.instanceCapacity, f.instances.data(),
           f.instances.size() * sizeof(RenderSystem::Instance));
    Stream(GL_ARRAY_BUFFER, g.particleVbo, g.particleCapacity, f.particles.data(),
           f.particles.size() * sizeof(RenderSystem::ParticleVertex));
    g.Track(g.bufferBytes, g.instanceVbo, g.instanceCapacity, 2);
    g.Track(g.bufferBytes, g.particleVbo, g.particleCapacity, 2);
    bool anyScreen = false;
    for (const auto& v : f.views) {
        // The shared scene buffer is prepared at the first view that draws to the screen. Later
        // ones add to it, and the full clear leaves black wherever no camera's rectangle reaches.
        if (!v.target && !anyScreen) {
            g.EnsureScene(sw, sh, f.quality.msaaSamples);
            glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            anyScreen = true;
        }
        // Directly before its own view, because the single shadow map is overwritten by the next
        // view that has shadows.
        if (v.shadows) g.DrawShadows(f, v);
        g.DrawView(f, env, v, static_cast<float>(sw) / static_cast<float>(std::max(1, screenW)));
    }
}

// The scene's picture into `fbo` (0: the screen), black when no camera draws to the screen;
// only inside `rect` (x, y, width, height in screen pixels) when given.
void GlRenderer::ShowScene(bool anyScreen, int sw, int sh, int screenW, int screenH, unsigned fbo, const int* rect) {
    Impl& g = *_impl;
    const int full[4] = {0, 0, screenW, screenH};
    const int* d = rect ? rect : full;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glViewport(0, 0, screenW, screenH);
    // The scene buffer may hold an older picture or not exist yet, so black is written instead of
    // copying from it. The scissor box confines the clear to the wanted rectangle.
    if (!anyScreen) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(d[0], d[1], d[2], d[3]);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A scissor box left on would also cut off the blits below.
    glDisable(GL_SCISSOR_TEST);
    const bool scaled = sw != screenW || sh != screenH;
    GLuint src = g.sceneFbo;
    // At equal size the kept framebuffer can take the multisampled scene directly, as it is RGBA8
    // too. The window's format is not known here, and a scaled blit cannot resolve, so both go
    // through the resolve buffer.
    if (g.sceneSamples > 0 && (scaled || fbo == 0)) {
        // A multisampled picture resolves only at its own size and (on GLES) into the same
        // format: into a copy of its own, which is then scaled or copied to the screen.
        g.EnsureResolve(sw, sh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveFbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = g.resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (!scaled) {
        // Blits take corners, while `d` holds a width and height: {10, 20, 30, 40} copies from
        // (10, 20) to (40, 60). Source and destination match, as a multisample resolve requires.
        glBlitFramebuffer(d[0], d[1], d[0] + d[2], d[1] + d[3], d[0], d[1], d[0] + d[2], d[1] + d[3], GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else {
        // Scaled: the whole picture (a part would filter differently at its edges).
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, screenW, screenH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}

// Clears a target outside the camera passes, creating it if needed. Scissor and write masks are
// reset first, because whatever the last pass left would limit the clear. Depth is cleared when
// asked for and present.
void GlRenderer::ClearTarget(RenderTexture& rt, const Color& color, bool depth) {
    _impl->EnsureTarget(rt);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | (depth && rt.HasDepth() ? GL_DEPTH_BUFFER_BIT : 0));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GpuMemoryStats GlRenderer::Memory() const { return _impl->memory; }
GpuMemoryStats GlRenderer::PeakMemory() const { return _impl->peak; }

// Copies a target's pixels into `out`, giving it the target's size and RGBA8 format if it differs.
// glReadPixels waits for the GPU to finish drawing, so this stalls. On false, `out` may already
// have been resized.
bool GlRenderer::ReadTarget(RenderTexture& rt, Texture& out) {
    _impl->EnsureTarget(rt);
    if (out.Width() != rt.Width() || out.Height() != rt.Height() || out.Format() != TextureFormat::Rgba8)
        out.Resize(rt.Width(), rt.Height(), TextureFormat::Rgba8);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt.gpuFbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are written without padding, matching the tightly packed pixel array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Targets are drawn upside down, so GL's first row is already the picture's top row.
    glReadPixels(0, 0, rt.Width(), rt.Height(), GL_RGBA, GL_UNSIGNED_BYTE, out.EditPixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        Log::Error("RenderTexture read-back failed: GL error " + std::to_string(e));
        return false;
    }
    return true;
}

// Reads the window's back buffer into `out` as an opaque RGBA8 picture with the top row first.
// Call it after Draw and before the buffers are swapped, since the swap leaves the back buffer
// undefined.
bool GlRenderer::CaptureScreen(Texture& out, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (out.Width() != width || out.Height() != height || out.Format() != TextureFormat::Rgba8)
        out.Resize(width, height, TextureFormat::Rgba8);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    auto& px = out.EditPixels();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // GL returns the bottom row first, so rows are swapped in pairs from the outside in. With 5
    // rows, 0 and 4 then 1 and 3 trade places, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending leaves varying alpha in the window's buffer, or it may have none; setting each
    // fourth byte to 255 keeps the picture from being partly see-through.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Engine
