/*
 * Converts points and rays between world, viewport and screen for a camera, and keeps it
 * registered with the current RenderSystem while it is enabled. The matrices are computed on each
 * call from the transform and the public fields, so there is no cached state to refresh after a
 * change. The screen functions wrap the viewport ones, adding or removing the offset and size of
 * `rect` within the target.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

// Names and values pair up by position and the 3 is the length of both arrays, so a new
// CameraClearFlags entry has to be added in all three places.
template <>
struct EnumTraits<CameraClearFlags> {
    static const EnumInfo* Info() {
        static const char* names[] = {"SolidColor", "Depth", "Nothing"};
        static const int values[] = {0, 1, 2};
        static const EnumInfo info{names, values, 3};
        return &info;
    }
};

void Camera::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "nearClipPlane", nearClipPlane);
    Field(v, "farClipPlane", farClipPlane);
    Field(v, "orthographic", orthographic);
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "clearColor", clearColor);
    Field(v, "clearFlags", clearFlags);
    // The mask is visited as an int copy and written back afterwards, so a visitor that changes it
    // takes effect. The casts keep the bits: a mask with all 32 set travels as -1.
    int mask = static_cast<int>(cullingMask);
    Field(v, "cullingMask", mask);
    cullingMask = static_cast<uint32_t>(mask);
    Field(v, "depth", depth);
    Field(v, "targetTexture", targetTexture);
    Field(v, "rect", rect);
}

void Camera::OnEnable() {
    if (auto* rs = RenderSystem::Current()) rs->Register(this);
}

void Camera::OnDisable() {
    if (auto* rs = RenderSystem::Current()) rs->Unregister(this);
}

// With several tagged cameras the order of Cameras() decides. Null when there is no RenderSystem
// or no match.
Camera* Camera::Main() {
    auto* rs = RenderSystem::Current();
    if (!rs) return nullptr;
    for (Camera* c : rs->Cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::PixelWidth() const {
    int w = targetTexture ? targetTexture->Width() : Screen::Width();
    // Half of a 1080 pixel target gives 540. The minimum of 1 keeps Aspect and the screen
    // conversions from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(w * rect.z)));
}

int Camera::PixelHeight() const {
    int h = targetTexture ? targetTexture->Height() : Screen::Height();
    return std::max(1, static_cast<int>(std::lround(h * rect.w)));
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4 Camera::WorldToCameraMatrix() const {
    // The pose is built from position and rotation alone, so scaling the object does not distort
    // the view.
    Matrix4 pose = glm::translate(Matrix4(1.0f), transform()->Position()) * glm::mat4_cast(transform()->Rotation());
    // The world is left-handed (+Z forward); GL's view space looks down -Z.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // Keeps the planes positive and apart, so neither matrix divides by zero: near 0 and far 0
    // become 0.0001 and 0.0011.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float s = orthographicSize;
        return glm::orthoRH_NO(-s * aspect, s * aspect, -s, s, n, f);
    }
    return glm::perspectiveRH_NO(fieldOfView * Mathf::Deg2Rad, aspect, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 viewPos = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * viewPos;
    // In perspective, clip.w is 0 for a point in the camera's own plane, and the tiny divisor
    // avoids dividing by that. Points behind the camera have a negative w and come out mirrored in
    // x and y, so check z before using them.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -viewPos.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    int tw = targetTexture ? targetTexture->Width() : Screen::Width();
    int th = targetTexture ? targetTexture->Height() : Screen::Height();
    return {rect.x * tw + v.x * PixelWidth(), rect.y * th + v.y * PixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
    Vector3 viewPos;
    if (orthographic) {
        viewPos = {nx * orthographicSize * Aspect(), ny * orthographicSize, -z};
    } else {
        // Half the view's height at distance z is z * tan(fov / 2): at 60 degrees and z = 10 that
        // is 5.77 units, so viewport y = 1 lands 5.77 above the axis. The orthographic half height
        // above does not depend on z.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        viewPos = {nx * t * Aspect() * z, ny * t * z, -z};
    }
    return Vector3(glm::inverse(WorldToCameraMatrix()) * Vector4(viewPos, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    int tw = targetTexture ? targetTexture->Width() : Screen::Width();
    int th = targetTexture ? targetTexture->Height() : Screen::Height();
    return ViewportToWorldPoint({(screen.x - rect.x * tw) / PixelWidth(), (screen.y - rect.y * th) / PixelHeight(), screen.z});
}

// The direction comes from two points one unit apart in depth: parallel rays in an orthographic
// view, spreading ones in perspective. The z passed in is ignored, which is why ScreenPointToRay
// can give 0.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, Vec3::Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    int tw = targetTexture ? targetTexture->Width() : Screen::Width();
    int th = targetTexture ? targetTexture->Height() : Screen::Height();
    return ViewportPointToRay({(screen.x - rect.x * tw) / PixelWidth(), (screen.y - rect.y * th) / PixelHeight(), 0});
}

}  // namespace Engine

SLURP_COMPONENT(Engine::Camera, "Camera");
