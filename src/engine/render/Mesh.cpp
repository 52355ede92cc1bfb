/*
 * Keeps what a mesh derives from its arrays in step with them: bounds, smooth normals and the
 * version that makes the renderer upload again. Validate() repairs the arrays in place and ends in
 * MarkChanged(), which recomputes bounds and raises the version. MarkChanged() leaves normals
 * alone, so after moving vertices call RecalculateNormals() before it.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace Engine {

Mesh::~Mesh() {
    // Skipped for a mesh that was never uploaded (all names 0) and while no renderer has set the
    // hook.
    if ((gpuVao || gpuVbo || gpuIbo) && ReleaseGpuHook) ReleaseGpuHook(gpuVao, gpuVbo, gpuIbo);
}

const Mesh* Mesh::ForScreenHeight(float fraction, bool crowds) const {
    const Mesh* m = this;
    // The last match wins, hence largest limit first: with limits 0.09 and 0.03, a fraction of
    // 0.02 matches both and takes the second.
    for (const Lod& lod : lods)
        if (lod.mesh && fraction < lod.maxScreenHeight && (crowds || !lod.forCrowds)) m = lod.mesh.get();
    return m;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, which gives larger faces
        // more weight in the sums.
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = Vec3::Normalized(n);
}

bool Mesh::Validate() {
    bool ok = true;
    const std::string& label = Path().empty() ? _name : Path();
    if (normals.size() != vertices.size() || uvs.size() != vertices.size()) {
        Log::Error("Mesh \"" + label + "\": " + std::to_string(vertices.size()) + " vertices but " +
                   std::to_string(normals.size()) + " normals and " + std::to_string(uvs.size()) + " uvs");
        // Runs before bad triangles are dropped, which works because RecalculateNormals() skips
        // out-of-range indices itself.
        if (normals.size() != vertices.size()) RecalculateNormals();
        uvs.resize(vertices.size(), Vector2(0.0f));
        ok = false;
    }
    size_t whole = indices.size() / 3 * 3;
    std::vector<uint32_t> kept;
    kept.reserve(whole);
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (kept.size() != indices.size()) {
        // Rounds up so a partial triangle counts: 8 good indices keep 6, and (2 + 2) / 3 reports
        // 1.
        Log::Error("Mesh \"" + label + "\": dropped " + std::to_string((indices.size() - kept.size() + 2) / 3) +
                   " triangles with indices out of range or incomplete");
        indices = std::move(kept);
        ok = false;
    }
    MarkChanged();
    return ok;
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++_version;
}

}  // namespace Engine
