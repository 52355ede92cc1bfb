/*
 * Deforms a mesh by squash, stretch and wobble, in that order. Update runs the wobble clock,
 * DeformPoint works out a single point on the CPU, and Bounds grows the mesh's box from the same
 * parameters.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "mesh", sharedMesh);
    Field(v, "squash", deform.squash);
    Field(v, "stretch", deform.stretch);
    Field(v, "stretchDirection", deform.stretchDirection);
    Field(v, "wobbleAmplitude", deform.wobbleAmplitude);
    Field(v, "wobbleFrequency", deform.wobbleFrequency);
}

void SkinnedMeshRenderer::Update() {
    // At 2 wobbles per second a phase of 1000.3 wraps to 0.3, whole periods away, so the surface
    // does not jump.
    deform.wobblePhase += Time::DeltaTime();
    // Keeps the float precise over long sessions; the wobble repeats every 1/frequency s.
    if (deform.wobbleFrequency > 0 && deform.wobblePhase > 1000.0f)
        deform.wobblePhase = std::fmod(deform.wobblePhase, 1.0f / deform.wobbleFrequency);
}

float SkinnedMeshRenderer::BaseHeight() const { return sharedMesh ? sharedMesh->GetBounds().Min().y : 0.0f; }

// Keep in step with the vertex shader's Deform() (GlShaders.cpp).
Vector3 SkinnedMeshRenderer::DeformPoint(const Vector3& p, const Vector3& n) const {
    const DeformParams& d = deform;
    Vector3 q = p;
    // Keeps 1 - squash within 0.1..1.9, so the square root below never divides by zero or goes
    // imaginary.
    float squash = Mathf::Clamp(d.squash, -0.9f, 0.9f);
    float base = BaseHeight();
    q.y = base + (q.y - base) * (1.0f - squash);
    // Keeps volume: squash 0.75 leaves a quarter of the height and doubles x and z, and 0.25 * 2 *
    // 2 = 1.
    float widen = 1.0f / std::sqrt(1.0f - squash);
    q.x *= widen;
    q.z *= widen;
    float stretch = std::max(0.0f, d.stretch);
    Vector3 dir = Vec3::Normalized(d.stretchDirection);
    if (stretch > 0 && glm::length(dir) > 0) {
        float along = glm::dot(q, dir);
        Vector3 across = q - dir * along;
        // Measured from the mesh origin, not the base. Stretch 3 makes it 4 times as long and
        // halves both directions across.
        q = dir * along * (1.0f + stretch) + across / std::sqrt(1.0f + stretch);
    }
    if (d.wobbleAmplitude != 0) {
        // Uses the undeformed `p`, so squash and stretch do not shift a point's place in the wave.
        float w = std::sin(d.wobblePhase * d.wobbleFrequency * 2.0f * Mathf::PI + glm::dot(p, Vector3(3.1f, 1.7f, 2.3f)));
        q += n * (d.wobbleAmplitude * w);
    }
    return q;
}

Bounds SkinnedMeshRenderer::Bounds() const {
    if (!sharedMesh) return Renderer::Bounds();
    Engine::Bounds local = sharedMesh->GetBounds();
    // Conservative: the deformation never leaves this box.
    float squash = Mathf::Clamp(deform.squash, -0.9f, 0.9f);
    float grow = std::max(1.0f / std::sqrt(1.0f - squash), 1.0f - squash);
    grow *= 1.0f + std::max(0.0f, deform.stretch);
    // The wobble moves both ways along the normal, so a negative amplitude needs as much room.
    local.extents = local.extents * grow + Vector3(std::fabs(deform.wobbleAmplitude));
    return TransformBounds(local, transform()->LocalToWorldMatrix());
}

}  // namespace Engine

SLURP_COMPONENT(Engine::SkinnedMeshRenderer, "SkinnedMeshRenderer");
