/*
 * Appends quads as two triangles over four shared vertices, and tints packed colours channel by
 * channel.
 */
#include "engine/ui/UiMesh.h"

namespace Engine {

uint32_t TintPacked(uint32_t packed, const Color& tint) {
    auto ch = [&](int shift, float t) {
        // Clamping the tint keeps the result within 255, so it cannot spill into the next channel;
        // 200 at 0.5 gives 100.
        float v = static_cast<float>((packed >> shift) & 0xFFu) * Mathf::Clamp01(t);
        return static_cast<uint32_t>(v + 0.5f) << shift;
    };
    return ch(0, tint.r) | ch(8, tint.g) | ch(16, tint.b) | ch(24, tint.a);
}

void UiMesh::AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, uint32_t color) {
    uint32_t i = AddVertex(p0, uv0, color);
    AddVertex({p0.x, p1.y}, {uv0.x, uv1.y}, color);
    AddVertex(p1, uv1, color);
    AddVertex({p1.x, p0.y}, {uv1.x, uv0.y}, color);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
}

}  // namespace Engine
