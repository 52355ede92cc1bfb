#include "engine/render/Primitives.h"

#include <array>

#include "engine/core/Immortal.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// One point of a profile turned about the Y axis: radius, height, the profile normal in the
// (radial, up) plane, and the v texture coordinate.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

// Orders every triangle so that its geometric normal agrees with the vertex normals; builders
// can then list corners in any order.
void OrientTriangles(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vector3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, avg) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Drops triangles of no area (a lathe's rows at a pole, a cone's tip, a disc's centre): they
// cover no pixel and cost the same as any other in every pass.
void DropDegenerate(Mesh& m) {
    size_t out = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]];
        Vector3 face = glm::cross(m.vertices[m.indices[i + 1]] - a, m.vertices[m.indices[i + 2]] - a);
        if (glm::dot(face, face) <= 1e-14f) continue;
        for (size_t k = 0; k < 3; ++k) m.indices[out++] = m.indices[i + k];
    }
    m.indices.resize(out);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    DropDegenerate(*m);
    OrientTriangles(*m);
    m->MarkChanged();
    return m;
}

// Adds a grid of quads between rows of `cols` vertices (row-major, `rows` rows).
void AddGrid(Mesh& m, uint32_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            uint32_t i0 = first + static_cast<uint32_t>(r * cols + c), i1 = i0 + 1;
            uint32_t i2 = i0 + static_cast<uint32_t>(cols), i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

// Turns `profile` (bottom to top) about Y with `segments` steps. Consecutive points with the
// same position but different normals make a hard edge.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * 2.0f * Mathf::PI;
            float cs = std::cos(a), sn = std::sin(a);
            m.vertices.emplace_back(p.r * cs, p.y, p.r * sn);
            m.normals.push_back(Vec3::Normalized(Vector3(p.nr * cs, p.ny, p.nr * sn)));
            m.uvs.emplace_back(u, p.v);
        }
    AddGrid(m, first, static_cast<int>(profile.size()), segments + 1);
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing, int segments) {
    Lathe(m, {{0.0f, y, 0.0f, facing, 0.0f}, {radius, y, 0.0f, facing, 1.0f}}, segments);
    // Planar UVs look better on caps than the lathe's.
    for (size_t i = m.vertices.size() - static_cast<size_t>(2 * (segments + 1)); i < m.vertices.size(); ++i)
        m.uvs[i] = Vector2(m.vertices[i].x / (2 * radius) + 0.5f, m.vertices[i].z / (2 * radius) + 0.5f);
}

// A flat polygon at height y facing up (+1) or down (-1) as a fan over its own rim: the
// fewest triangles a cap can have (segments - 2), for the stand-ins of items small on screen.
void FanDisc(Mesh& m, float radius, float y, float facing, int segments) {
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s < segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        m.vertices.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        m.normals.emplace_back(0.0f, facing, 0.0f);
        m.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (int s = 1; s + 1 < segments; ++s)
        m.indices.insert(m.indices.end(), {first, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1)});
}

// Six faces of a box, each a grid through the given coordinates (-1..1 per axis, scaled by
// `half`); `shape` moves each vertex and sets its normal.
template <class Shape>
void BoxFaces(Mesh& m, const std::vector<float>& coords, Shape&& shape) {
    static const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
    }};
    int n = static_cast<int>(coords.size());
    for (const auto& f : faces) {
        uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                Vector3 p = f[0] + f[1] * coords[static_cast<size_t>(c)] + f[2] * coords[static_cast<size_t>(r)];
                Vector3 pos, nrm;
                shape(p, f[0], pos, nrm);
                m.vertices.push_back(pos);
                m.normals.push_back(nrm);
                m.uvs.emplace_back(coords[static_cast<size_t>(c)] * 0.5f + 0.5f, 0.5f - coords[static_cast<size_t>(r)] * 0.5f);
            }
        AddGrid(m, first, n, n);
    }
}

// Coarser shapes for items that are small on screen, and a coarse one as the shadow caster: a
// level shows a few hundred items, most of them a few dozen pixels tall, and a dense one
// thousands of a dozen pixels, which draw the tiny stand-in for crowds (and cast its shadow).
void AddLods(PrimitiveType type, Mesh& m) {
    constexpr float Small = 0.09f;  // screen-height fraction below which the coarse mesh draws
    constexpr float Tiny = 0.03f;   // ... and the tiny one (under about 30 pixels of a phone's height)
    auto lods = [&](std::shared_ptr<Mesh> coarse, std::shared_ptr<Mesh> shadow, std::shared_ptr<Mesh> tiny) {
        m.lods = {{coarse, Small}, {tiny, Tiny, true}};
        m.shadowCaster = shadow;
    };
    switch (type) {
        case PrimitiveType::Sphere:
            lods(Primitives::Sphere(0.5f, 12, 8), Primitives::Sphere(0.5f, 8, 5), Primitives::Sphere(0.5f, 6, 4));
            break;
        case PrimitiveType::Cylinder:
            lods(Primitives::Cylinder(0.5f, 2.0f, 12), Primitives::Prism(0.5f, 2.0f, 8), Primitives::Prism(0.5f, 2.0f, 6));
            break;
        case PrimitiveType::Capsule:
            lods(Primitives::Capsule(0.5f, 2.0f, 12, 3), Primitives::Capsule(0.5f, 2.0f, 8, 2),
                 Primitives::Capsule(0.5f, 2.0f, 6, 1));
            break;
        case PrimitiveType::Cone:
            lods(Primitives::Cone(0.5f, 1.0f, 12), Primitives::Cone(0.5f, 1.0f, 8), Primitives::Cone(0.5f, 1.0f, 6));
            break;
        case PrimitiveType::RoundedBox:  // its fine rounding shows only when it fills a good part of the view
            m.lods = {{Primitives::RoundedBox(Vector3(1.0f), 0.15f, 2), 0.3f}};
            m.shadowCaster = Primitives::Get(PrimitiveType::Cube);
            break;
        default: break;
    }
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    static Immortal<std::array<std::shared_ptr<Mesh>, 8>> cache;  // renderers drop theirs as scenes unload
    auto& slot = (*cache)[static_cast<int>(type)];
    if (slot) return slot;
    switch (type) {
        case PrimitiveType::Cube: slot = Cube(); break;
        case PrimitiveType::Sphere: slot = Sphere(); break;
        case PrimitiveType::Cylinder: slot = Cylinder(); break;
        case PrimitiveType::Capsule: slot = Capsule(); break;
        case PrimitiveType::Cone: slot = Cone(); break;
        case PrimitiveType::Plane: slot = Plane(); break;
        case PrimitiveType::RoundedBox: slot = RoundedBox(); break;
        case PrimitiveType::Quad: slot = Quad(); break;
    }
    AddLods(type, *slot);
    return slot;
}

std::shared_ptr<Mesh> Primitives::Get(const std::string& name) {
    static const char* names[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "RoundedBox", "Quad"};
    for (int i = 0; i < 8; ++i)
        if (name == names[i]) return Get(static_cast<PrimitiveType>(i));
    Log::Error("Unknown primitive mesh \"" + name + "\"");
    return nullptr;
}

std::shared_ptr<Mesh> Primitives::Cube(float size) {
    auto m = std::make_shared<Mesh>("Cube");
    float h = size * 0.5f;
    BoxFaces(*m, {-1.0f, 1.0f}, [h](const Vector3& p, const Vector3& n, Vector3& pos, Vector3& nrm) {
        pos = p * h;
        nrm = n;
    });
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Sphere");
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float a = (t - 0.5f) * Mathf::PI;
        profile.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a), 1.0f - t});
    }
    Lathe(*m, profile, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    float h = height * 0.5f;
    Lathe(*m, {{radius, -h, 1, 0, 1}, {radius, h, 1, 0, 0}}, segments);
    Disc(*m, radius, h, 1.0f, segments);
    Disc(*m, radius, -h, -1.0f, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Prism(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Prism");
    int n = std::max(3, segments);
    float h = height * 0.5f;
    Lathe(*m, {{radius, -h, 1, 0, 1}, {radius, h, 1, 0, 0}}, n);
    FanDisc(*m, radius, h, 1.0f, n);
    FanDisc(*m, radius, -h, -1.0f, n);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>("Capsule");
    float body = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    auto addCap = [&](float from, float to, float offset) {
        for (int i = 0; i <= rings; ++i) {
            float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
            float y = radius * std::sin(a) + offset;
            profile.push_back({radius * std::cos(a), y, std::cos(a), std::sin(a), 0.5f - y / height});
        }
    };
    addCap(-Mathf::PI * 0.5f, 0.0f, -body);
    addCap(0.0f, Mathf::PI * 0.5f, body);
    Lathe(*m, profile, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cone");
    float h = height * 0.5f;
    float len = std::sqrt(radius * radius + height * height);
    float nr = height / len, ny = radius / len;
    // The tip is a ring of zero radius so each segment keeps its own normal there.
    Lathe(*m, {{radius, -h, nr, ny, 1}, {0.0f, h, nr, ny, 0}}, segments);
    Disc(*m, radius, -h, -1.0f, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Plane(float size, int divisions) {
    auto m = std::make_shared<Mesh>("Plane");
    int n = std::max(1, divisions) + 1;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(n - 1), v = static_cast<float>(r) / static_cast<float>(n - 1);
            m->vertices.emplace_back((u - 0.5f) * size, 0.0f, (v - 0.5f) * size);
            m->normals.push_back(Vec3::Up);
            m->uvs.emplace_back(u, 1.0f - v);
        }
    AddGrid(*m, 0, n, n);
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const Vector3& size, float radius, int steps) {
    auto m = std::make_shared<Mesh>("RoundedBox");
    Vector3 half = size * 0.5f;
    float rad = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    Vector3 inner = half - Vector3(rad);
    // Grid coordinates in -1..1: dense near the edges, where the rounding bends the surface.
    std::vector<float> coords;
    int k = std::max(1, steps);
    for (int i = 0; i <= k; ++i) coords.push_back(-1.0f + static_cast<float>(i) / static_cast<float>(k) * 0.5f);
    coords.back() = -0.5f;
    for (int i = 0; i <= k; ++i) coords.push_back(0.5f + static_cast<float>(i) / static_cast<float>(k) * 0.5f);
    BoxFaces(*m, coords, [&](const Vector3& p, const Vector3& n, Vector3& pos, Vector3& nrm) {
        // -1..-0.5 maps onto the rounded band, -0.5..0.5 onto the flat middle.
        Vector3 q;
        for (int a = 0; a < 3; ++a) {
            float t = p[a];
            float s = t < -0.5f  ? -inner[a] - (-0.5f - t) * 2.0f * rad
                      : t > 0.5f ? inner[a] + (t - 0.5f) * 2.0f * rad
                                 : t * 2.0f * inner[a];
            q[a] = s;
        }
        Vector3 core = glm::clamp(q, -inner, inner);
        Vector3 d = q - core;
        nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : n;
        pos = core + nrm * rad;
    });
    return Finish(m);
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
    auto m = std::make_shared<Mesh>("Quad");
    float h = size * 0.5f;
    m->vertices = {{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}};
    m->normals.assign(4, Vec3::Back);
    m->uvs = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    AddGrid(*m, 0, 2, 2);
    return Finish(m);
}

}  // namespace Engine
