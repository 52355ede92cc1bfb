#pragma once
// How a surface is drawn: a shader kind plus named properties and keywords.
//
// Properties the lit shader reads (others are kept and readable, but unused):
//   _BaseColor      colour, multiplies the base texture (default white)
//   _EmissionColor  colour added on top of lighting while the keyword "_EMISSION" is on
//   _OutlineWidth   float, outline thickness in pixels of a 1920-pixel-tall screen; 0 = none
//   _OutlineColor   colour of the outline (default near-black)
//   _RimStrength    float 0..1, strength of the rim light (default 0.35)
//   _Glossiness     float 0..1, size of the soft highlight (default 0.5)
//   _BaseMap        texture (SetTexture), sampled with the mesh UVs
//
// Materials are shared assets. A renderer's GetMaterial() makes a per-renderer instance
// (a copy that remembers its origin, so that instances of one material still draw together).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace Engine {

class Texture;

enum class ShaderKind {
    Lit,          // soft diffuse with wrap, rim light, shadows, emission, outline
    Unlit,        // base colour (and texture) only
    Transparent,  // lit, alpha blended, drawn after opaque objects without depth writes
};

class Material : public Asset {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, std::string name = "Material");
    // An instance: same properties, its own life; remembers the batch origin of `other`.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ShaderKind Kind() const { return _kind; }
    void SetKind(ShaderKind kind) {
        _kind = kind;
        ++_version;
    }

    // Property identifiers, as engines hand them out: a number per distinct name.
    static int PropertyToID(const std::string& name);

    void SetColor(const std::string& name, const Color& c) { SetColor(PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    // The colour, or black when unset.
    Color GetColor(const std::string& name) const { return GetColor(PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(const std::string& name, float v) { SetFloat(PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetVector(const std::string& name, const Vector4& v) { SetVector(PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v);
    Vector4 GetVector(const std::string& name) const { return GetVector(PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return HasProperty(PropertyToID(name)); }
    bool HasProperty(int id) const;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;

    // Shared by an original and all its instances (a serial, never reused): what the renderer
    // groups by, together with the mesh, the shader kind and the base texture.
    uint64_t BatchId() const { return _batchId; }
    // Bumped on every change; the renderer caches per-material values by it.
    uint32_t Version() const { return _version; }

    // Values the renderer reads every frame, kept current on change.
    struct Resolved {
        Color baseColor{1, 1, 1, 1};
        Color emission{0, 0, 0, 1};  // black while "_EMISSION" is off
        Color outlineColor{0.08f, 0.06f, 0.1f, 1};
        float outlineWidth = 0;
        float rimStrength = 0.35f;
        float glossiness = 0.5f;
        const Texture* baseMap = nullptr;
    };
    const Resolved& Values() const { return _resolved; }

    // Well-known property ids.
    static int BaseColorId();
    static int EmissionColorId();
    static int OutlineWidthId();
    static int OutlineColorId();

private:
    struct Value {
        int kind;  // 0 colour/vector, 1 float
        Vector4 v;
    };
    void Resolve();

    std::string _name;
    ShaderKind _kind;
    std::unordered_map<int, Value> _values;
    std::unordered_map<std::string, std::shared_ptr<Texture>> _textures;
    std::vector<std::string> _keywords;
    uint64_t _batchId;
    uint32_t _version = 1;
    Resolved _resolved;
};

}  // namespace Engine
