/*
 * Supplies GLSL program text as string constants, plus a function that builds the opening lines
 * each program needs. The sources carry no #version, so Header's result has to come first, then
 * any shared snippet, then the stage body. Haze is such a snippet: it has no main, and
 * MeshFragment and BackdropFragment call its function, so it must precede them. One mesh vertex
 * source serves several passes, with OUTLINE and SILHOUETTE switching its extra steps on. Stages
 * are tied by name through their v_ variables, so a rename or type change has to be made on both
 * sides.
 */
#include "engine/render/internal/GlShaders.h"

namespace Engine::GlShaders {

// `defines` must not be null; pass an empty string for no switches. Several defines need a newline
// between them, while the last is closed by the newline that opens each raw string below.
std::string Header(bool es, const char* defines) {
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so without
    // these lines the mesh shader would not compile there. They also keep u_CameraPos at the same
    // precision in both silhouette stages, which ES requires for a shared uniform.
    std::string h = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                       : "#version 330 core\n";
    // The defines go after #version, which must come first, and before the body, whose #ifdef
    // tests read them.
    return h + defines;
}

// Instance attributes: model matrix (3..6), base colour (7), emission (8), outline rgb + width (9),
// surface: rim strength and glossiness (10).
// The deformation must match SkinnedMeshRenderer::DeformPoint.
const char* MeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Model0;
layout(location = 4) in vec4 a_Model1;
layout(location = 5) in vec4 a_Model2;
layout(location = 6) in vec4 a_Model3;
layout(location = 7) in vec4 a_BaseColor;
layout(location = 8) in vec4 a_Emission;
layout(location = 9) in vec4 a_Outline;
layout(location = 10) in vec4 a_Surface;

uniform mat4 u_ViewProj;
uniform vec4 u_Deform0;     // squash, stretch, wobble amplitude, wobble frequency
uniform vec4 u_Deform1;     // stretch direction xyz, wobble phase (seconds)
uniform float u_DeformBase; // squash pivot height (mesh units)
uniform vec2 u_Viewport;    // pixels
#ifdef SILHOUETTE
uniform vec3 u_CameraPos;
uniform float u_SilhouettePull;  // world units
#endif

out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Base;
out vec4 v_Emission;
out vec4 v_Outline;
out vec2 v_Surface;

vec3 Deform(vec3 p, vec3 n) {
    vec3 q = p;
    float squash = clamp(u_Deform0.x, -0.9, 0.9);
    q.y = u_DeformBase + (q.y - u_DeformBase) * (1.0 - squash);
    q.xz *= 1.0 / sqrt(1.0 - squash);
    float stretch = max(0.0, u_Deform0.y);
    vec3 dir = u_Deform1.xyz;
    if (stretch > 0.0 && dot(dir, dir) > 0.0) {
        dir = normalize(dir);
        float along = dot(q, dir);
        vec3 across = q - dir * along;
        q = dir * along * (1.0 + stretch) + across / sqrt(1.0 + stretch);
    }
    if (u_Deform0.z != 0.0) {
        float w = sin(u_Deform1.w * u_Deform0.w * 6.28318530718 + dot(p, vec3(3.1, 1.7, 2.3)));
        q += n * (u_Deform0.z * w);
    }
    return q;
}

void main() {
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
    vec3 p = Deform(a_Position, a_Normal);
    vec4 world = model * vec4(p, 1.0);
    // Exact for rotation and scale without shear: no per-vertex inverse needed.
    vec3 s2 = vec3(dot(a_Model0.xyz, a_Model0.xyz), dot(a_Model1.xyz, a_Model1.xyz), dot(a_Model2.xyz, a_Model2.xyz));
    vec3 n = normalize(mat3(model) * (a_Normal / max(s2, vec3(1e-8))));
    vec4 clip = u_ViewProj * world;
#ifdef OUTLINE
    vec4 cn = u_ViewProj * vec4(n, 0.0);
    vec2 dir = cn.xy;
    dir = dot(dir, dir) > 1e-12 ? normalize(dir) : vec2(0.0);
    float pixels = a_Outline.w * u_Viewport.y / 1920.0;
    clip.xy += dir * pixels * 2.0 / u_Viewport * clip.w;
#endif
#ifdef SILHOUETTE
    // The depth the surface would have u_SilhouettePull nearer the camera (the picture stays put):
    // only what stands clear in front of the surface hides it, not the object's own small parts.
    vec3 toCamera = u_CameraPos - world.xyz;
    float dist = length(toCamera);
    vec3 nearer = world.xyz + toCamera / max(dist, 1e-4) * min(u_SilhouettePull, dist * 0.5);
    vec4 pulled = u_ViewProj * vec4(nearer, 1.0);
    clip.z = pulled.z / pulled.w * clip.w;
#endif
    gl_Position = clip;
    v_WorldPos = world.xyz;
    v_Normal = n;
    v_Uv = a_Uv;
    v_Base = a_BaseColor;
    v_Emission = a_Emission;
    v_Outline = a_Outline;
    v_Surface = a_Surface.xy;
}
)";

// Visibility averages a square of (2k+1)² shadow lookups with k = u_ShadowTaps / 2, so 1 tap gives
// one lookup and 3 give nine. Points outside the map count as lit, and the depth bias grows from
// 0.0015 facing the light to 0.0055 edge-on, against self-shadowing. Shadow dims only diffuse
// light and highlight; ambient, rim and emission remain. u_ToLight must be unit length, as the dot
// products use it directly. Unlit surfaces return before fog and shoulder. The shoulder leaves
// values up to 0.8 alone and keeps brighter ones from passing 1: 1.0 becomes about 0.93.
const char* MeshFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Base;
in vec4 v_Emission;
in vec4 v_Outline;
in vec2 v_Surface;            // rim strength, glossiness

uniform vec3 u_CameraPos;
uniform vec3 u_ToLight;       // unit, towards the light
uniform vec3 u_LightColor;    // colour * intensity
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec2 u_Fog;           // start, end (end <= start: none)
uniform int u_Unlit;
uniform int u_HasBaseMap;
uniform sampler2D u_BaseMap;
uniform int u_ShadowTaps;     // 0: no shadows
uniform float u_ShadowStrength;
uniform float u_ShadowTexel;  // 1 / map size
uniform mat4 u_ShadowMatrix;  // world to shadow map 0..1
uniform sampler2DShadow u_ShadowMap;

layout(location = 0) out vec4 o_Color;

float Visibility(vec3 n) {
    if (u_ShadowTaps <= 0) return 1.0;
    vec4 sc = u_ShadowMatrix * vec4(v_WorldPos, 1.0);
    vec3 c = sc.xyz / sc.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, u_ToLight), 0.0, 1.0);
    c.z -= 0.0015 + 0.004 * slope;
    int k = u_ShadowTaps / 2;
    float sum = 0.0;
    float count = 0.0;
    for (int y = -k; y <= k; ++y)
        for (int x = -k; x <= k; ++x) {
            sum += texture(u_ShadowMap, vec3(c.xy + vec2(float(x), float(y)) * u_ShadowTexel, c.z));
            count += 1.0;
        }
    return mix(1.0, sum / count, u_ShadowStrength);
}

void main() {
    vec4 base = v_Base;
    if (u_HasBaseMap != 0) base *= texture(u_BaseMap, v_Uv);
    if (u_Unlit != 0) {
        o_Color = vec4(base.rgb + v_Emission.rgb, base.a);
        return;
    }
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float ndl = dot(n, u_ToLight);
    // Wrapped, smoothed diffuse: a soft terminator that keeps the dark side readable.
    float diffuse = smoothstep(-0.3, 0.8, ndl);
    float vis = Visibility(n);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + u_LightColor * diffuse * vis);
    vec3 h = normalize(u_ToLight + v);
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 64.0, v_Surface.y)) * v_Surface.y * 0.4 * vis * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * v_Surface.x * (0.45 + 0.55 * clamp(ndl + 0.5, 0.0, 1.0));
    color += u_LightColor * highlight + vec3(rim) + v_Emission.rgb;
    if (u_Fog.y > u_Fog.x) {
        float f = clamp((length(u_CameraPos - v_WorldPos) - u_Fog.x) / (u_Fog.y - u_Fog.x), 0.0, 1.0);
        color = mix(color, Haze(v_WorldPos - u_CameraPos), f);
    }
    // Soft shoulder instead of a hard clip: bright pastel scenes keep their shape in the highlights.
    vec3 over = max(color - 0.8, 0.0);
    color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    o_Color = vec4(color, base.a);
}
)";

// The air's colour seen along a direction: the haze colour at the horizon, turning to the sky's
// top colour looking up and to the low haze looking down. Fogged meshes fade into it and the
// backdrop behind everything shows it, so the distance melts into one gradient.
const char* Haze = R"(
uniform vec3 u_FogColor;  // at the horizon
uniform vec3 u_SkyTop;    // straight up
uniform vec3 u_SkyLow;    // straight down
vec3 Haze(vec3 dir) {
    float y = dir.y / max(length(dir), 1e-6);
    return y >= 0.0 ? mix(u_FogColor, u_SkyTop, smoothstep(0.0, 0.7, y)) : mix(u_FogColor, u_SkyLow, smoothstep(0.0, 0.9, -y));
}
)";

// A triangle over the whole view on the far plane: with the depth test it fills only what
// nothing was drawn over. u_ViewProj holds the inverse view-projection here.
const char* BackdropVertex = R"(
uniform mat4 u_ViewProj;
out vec3 v_Dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 far = u_ViewProj * vec4(p, 1.0, 1.0);
    vec4 near = u_ViewProj * vec4(p, -1.0, 1.0);
    v_Dir = far.xyz / far.w - near.xyz / near.w;
}
)";

// v_Dir arrives unnormalised, which is fine because Haze divides by its length. A level view gives
// u_FogColor, a height of 0.35 gives the midpoint between it and u_SkyTop, and 0.7 or more gives
// u_SkyTop alone.
const char* BackdropFragment = R"(
in vec3 v_Dir;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(Haze(v_Dir), 1.0); }
)";

// Depth is written without any shader output, so main stays empty, yet OpenGL ES still needs a
// fragment stage to link a program. No texture is read and nothing is discarded, so transparent
// parts of a base map still write depth.
const char* DepthFragment = R"(
void main() {}
)";

// The thickness comes from MeshVertex built with OUTLINE, which shifts each vertex along its
// on-screen normal. A width of 6 on a viewport 960 pixels tall moves it 3 pixels; multiplying by
// clip.w cancels the perspective divide, so distance does not thin the line. v_Outline.w holds
// that width, not an opacity, hence the fixed alpha of 1.
const char* OutlineFragment = R"(
in vec4 v_Outline;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(v_Outline.rgb, 1.0); }
)";

// Where something hides the surface: its colour, see-through inside and a firm ring along the
// edge, so that its shape reads even on an occluder of a similar colour.
const char* SilhouetteFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Base;
in vec4 v_Emission;
uniform vec3 u_CameraPos;
uniform float u_Silhouette;  // opacity 0..1
layout(location = 0) out vec4 o_Color;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPos - v_WorldPos);
    float edge = 1.0 - clamp(abs(dot(n, v)), 0.0, 1.0);
    float ring = smoothstep(0.45, 0.75, edge);
    vec3 color = min(v_Base.rgb + v_Emission.rgb, vec3(1.0));
    // The ring a shade deeper than the fill: it stands out on pale occluders too.
    color = mix(color, color * 0.72, ring);
    o_Color = vec4(color, u_Silhouette * mix(0.65, 1.0, ring));
}
)";

// The quad is built in world space along the camera's axes, so it faces the view and shrinks with
// distance. With unit axes, size is the full side length: size 2 puts an edge 1 unit from the
// centre. v_Corner is doubled to -1..1 so that radius 1 touches the middle of each side.
const char* ParticleVertex = R"(
layout(location = 0) in vec2 a_Corner;       // -0.5..0.5
layout(location = 1) in vec4 a_PositionSize; // world xyz, size
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraRight;
uniform vec3 u_CameraUp;
out vec2 v_Corner;
out vec4 v_Color;
void main() {
    vec3 world = a_PositionSize.xyz + (u_CameraRight * a_Corner.x + u_CameraUp * a_Corner.y) * a_PositionSize.w;
    gl_Position = u_ViewProj * vec4(world, 1.0);
    v_Corner = a_Corner * 2.0;
    v_Color = a_Color;
}
)";

// r is 0 at the centre, 1 at the middle of a side and about 1.41 in a corner. The colour is
// brightened by 25 % at the centre, fading to no change at r = 1. Discarded fragments touch
// neither colour nor depth. Colour is not multiplied by alpha, so blending has to do that.
const char* ParticleFragment = R"(
in vec2 v_Corner;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;
void main() {
    float r = length(v_Corner);
    float alpha = smoothstep(1.0, 0.6, r);
    if (alpha <= 0.0) discard;
    vec3 color = v_Color.rgb * (1.0 + 0.25 * (1.0 - r));
    o_Color = vec4(color, v_Color.a * alpha);
}
)";

// Pixels map to clip space, so x = 480 on a screen 1920 wide becomes -0.5. A u of 2.25 selects the
// pictures page and is shifted back to 0.25, so coordinates for the other page must stay below
// 1.5. All corners of a triangle must use the same page: v_Page is flat and comes from one vertex,
// while the shift is applied at each.
const char* UiVertex = R"(
layout(location = 0) in vec2 a_Position;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
flat out float v_Page;  // 1: the UI pictures page, whose coordinates come shifted by u + 2
void main() {
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
    v_Page = a_Uv.x >= 1.5 ? 1.0 : 0.0;
    v_Uv = a_Uv - vec2(2.0 * v_Page, 0.0);
    v_Color = a_Color;
}
)";

// v_Page is exactly 0 or 1, so mix selects a page and never blends the two. The red-channel
// conversion comes before it and leaves the pictures' colours intact. With u_AlphaOnly the texture
// only scales opacity: coverage 0.5 with vertex alpha 0.8 gives 0.4.
const char* UiFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
flat in float v_Page;
uniform sampler2D u_Texture;
uniform sampler2D u_Pictures;
uniform int u_AlphaOnly;
uniform int u_TextureRed;  // 1: u_Texture is one coverage channel the context cannot swizzle
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 page = texture(u_Texture, v_Uv);
    if (u_TextureRed != 0) page = vec4(1.0, 1.0, 1.0, page.r);
    // Both are sampled (no mipmaps, so no derivative trouble) and one is kept.
    vec4 t = mix(page, texture(u_Pictures, v_Uv), v_Page);
    o_Color = u_AlphaOnly != 0 ? vec4(v_Color.rgb, v_Color.a * t.a) : v_Color * t;
}
)";

}  // namespace Engine::GlShaders
