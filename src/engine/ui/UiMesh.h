#pragma once
// The triangles of one graphic in its own local units (relative to its pivot), before the
// UI system moves them to screen pixels and batches them.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

// RGBA8 with r in the lowest byte, as UiVertex expects.
inline uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
// Multiplies a packed colour by a tint (each channel 0..1).
uint32_t TintPacked(uint32_t packed, const Color& tint);

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // An axis-aligned quad from `p0` (lower-left) to `p1`; uv0 is the lower-left texture
    // coordinate (v grows downwards in the texture, so uv0.y > uv1.y for upright images).
    void AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, uint32_t color);
    uint32_t AddVertex(Vector2 p, Vector2 uv, uint32_t color) {
        vertices.push_back({p, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

}  // namespace Engine
