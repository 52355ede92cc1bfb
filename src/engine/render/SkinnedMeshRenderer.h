#pragma once
// A renderer whose mesh is deformed every frame by a few parameters, for soft bodies such as
// the slime: vertical squash, stretch along a direction and a jelly wobble. Content animates
// the parameters (tweens, scripts); the deformation itself runs on the GPU, and DeformPoint
// gives the same result on the CPU (bounds, tests).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

struct DeformParams {
    float squash = 0;                   // 0..0.9: flattens towards the mesh's base, widening to keep volume
    float stretch = 0;                  // >= 0: lengthens along `stretchDirection`, thinning across it
    Vector3 stretchDirection{0, 0, 1};  // object space, normalised when used
    float wobbleAmplitude = 0;          // mesh units the surface moves along its normal
    float wobbleFrequency = 2;          // wobbles per second
    float wobblePhase = 0;              // seconds; advanced by the renderer's clock
};

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;

    std::shared_ptr<Mesh> sharedMesh;  // authored "mesh"
    DeformParams deform;               // authored fields squash, stretch, ...

    void VisitFields(FieldVisitor& v) override;
    void Update() override;  // advances the wobble clock by scaled time

    const Mesh* DrawMesh() const override { return sharedMesh.get(); }
    const SkinnedMeshRenderer* AsSkinned() const override { return this; }
    Engine::Bounds Bounds() const override;

    // The deformed position of mesh point `p` with normal `n` (object space), as the GPU draws it.
    Vector3 DeformPoint(const Vector3& p, const Vector3& n) const;
    // Where the squash pivots (the mesh's lowest point) and the stretch centre.
    float BaseHeight() const;
};

}  // namespace Engine
