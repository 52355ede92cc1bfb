#pragma once
// A perspective (or orthographic) view of the scene, drawn every frame into the screen or its
// target texture. Cameras draw in increasing `depth`; only layers in `cullingMask` are drawn.
// The view looks along the object's +Z with +Y up.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    // Authored.
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    uint32_t cullingMask = LayerMask::Everything;
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;
    Vector4 rect{0, 0, 1, 1};  // viewport part of the target: x, y (from the bottom), width, height in 0..1

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();

    // Size in pixels of what it draws into (its rect of the target texture or the screen).
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4 WorldToCameraMatrix() const;  // right-handed view space (looks down -Z)
    Matrix4 ProjectionMatrix() const;     // OpenGL clip space (-1..1 depth)

    // Screen pixels (origin bottom-left of the target), z = distance in front of the camera
    // along its forward axis, in world units (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // 0..1 across the camera's rect, z as above.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at viewport (x, y) and distance z in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the camera through a screen pixel (origin bottom-left), starting on the near plane.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    int registryIndex = -1;  // RenderSystem's business
};

}  // namespace Engine
