/*
 * Keeps a material's properties in two maps, numbers and colours by integer id and textures by
 * name, plus a list of enabled keywords. Setters for properties, textures and keywords store their
 * change and then call Resolve(), which flattens the result into the plain struct behind Values()
 * and bumps the version. Ids come from one table shared by all materials.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Immortal.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
uint64_t NextBatchId() {
    static uint64_t next = 1;
    return next++;
}
std::unordered_map<std::string, int>& PropertyIds() {
    static Immortal<std::unordered_map<std::string, int>> storage;
    std::unordered_map<std::string, int>& ids = *storage;
    return ids;
}
}  // namespace

// An id is the table size plus one when a name is first seen: the first name gets 1, the second 2.
// Names are never removed, so ids stay unique and the function-local statics below can cache them.
int Material::PropertyToID(const std::string& name) {
    auto& ids = PropertyIds();
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(name, id);
    return id;
}

int Material::BaseColorId() {
    static int id = PropertyToID("_BaseColor");
    return id;
}
int Material::EmissionColorId() {
    static int id = PropertyToID("_EmissionColor");
    return id;
}
int Material::OutlineWidthId() {
    static int id = PropertyToID("_OutlineWidth");
    return id;
}
int Material::OutlineColorId() {
    static int id = PropertyToID("_OutlineColor");
    return id;
}

Material::Material(ShaderKind kind, std::string name) : _name(std::move(name)), _kind(kind), _batchId(NextBatchId()) {
    Resolve();
}

// _resolved and _version are not copied, so the copy must resolve its own values; textures are
// shared, not duplicated.
Material::Material(const Material& other)
    : Asset(other),
      _name(other._name + " (Instance)"),
      _kind(other._kind),
      _values(other._values),
      _textures(other._textures),
      _keywords(other._keywords),
      _batchId(other._batchId) {
    Resolve();
}

void Material::SetColor(int id, const Color& c) {
    _values[id] = {0, c.ToVec4()};
    Resolve();
}

Color Material::GetColor(int id) const { return Color::FromVec4(GetVector(id)); }

void Material::SetFloat(int id, float v) {
    _values[id] = {1, Vector4(v, 0, 0, 0)};
    Resolve();
}

float Material::GetFloat(int id) const {
    auto it = _values.find(id);
    return it == _values.end() ? 0.0f : it->second.v.x;
}

void Material::SetVector(int id, const Vector4& v) {
    _values[id] = {0, v};
    Resolve();
}

Vector4 Material::GetVector(int id) const {
    auto it = _values.find(id);
    return it == _values.end() ? Vector4(0, 0, 0, 1) : it->second.v;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    _textures[name] = std::move(texture);
    Resolve();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(int id) const {
    if (_values.count(id)) return true;
    // The lit shader's own properties exist on every material, as shader-defined properties do.
    return id == BaseColorId() || id == EmissionColorId() || id == OutlineWidthId() || id == OutlineColorId();
}

void Material::EnableKeyword(const std::string& keyword) {
    // Returning early keeps each keyword in the list once, which lets DisableKeyword erase a
    // single entry.
    if (IsKeywordEnabled(keyword)) return;
    _keywords.push_back(keyword);
    Resolve();
}

void Material::DisableKeyword(const std::string& keyword) {
    auto it = std::find(_keywords.begin(), _keywords.end(), keyword);
    if (it == _keywords.end()) return;
    _keywords.erase(it);
    Resolve();
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

// Starts from the defaults of Resolved and overrides the base colour only when it is set, since
// GetColor would turn an unset one black.
void Material::Resolve() {
    static const int rim = PropertyToID("_RimStrength"), gloss = PropertyToID("_Glossiness");
    Resolved r;
    if (_values.count(BaseColorId())) r.baseColor = GetColor(BaseColorId());
    if (IsKeywordEnabled("_EMISSION")) r.emission = GetColor(EmissionColorId());
    if (_values.count(OutlineColorId())) r.outlineColor = GetColor(OutlineColorId());
    // No presence check is needed: an unset width reads as 0, which is also the default; negative
    // widths clamp to 0.
    r.outlineWidth = std::max(0.0f, GetFloat(OutlineWidthId()));
    if (_values.count(rim)) r.rimStrength = GetFloat(rim);
    if (_values.count(gloss)) r.glossiness = GetFloat(gloss);
    auto tex = _textures.find("_BaseMap");
    // A raw pointer is enough because _textures owns the texture and SetTexture resolves again on
    // replacement.
    r.baseMap = tex == _textures.end() ? nullptr : tex->second.get();
    _resolved = r;
    ++_version;
}

}  // namespace Engine
