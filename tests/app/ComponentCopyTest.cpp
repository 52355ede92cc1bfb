// Instantiate copies components with their copy constructors: a copy must carry every authored
// field (the VisitFields list). One row per template under assets/: every component of the
// template's tree is copied as Instantiate copies it, and the two field lists must be equal,
// value for value (references and assets by identity, before any remapping).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Writes every visited field as one "path = value" line.
class FieldRecorder final : public Engine::FieldVisitor {
public:
    std::vector<std::string> lines;

    void Visit(const char* name, bool& v) override { Put(name, v ? "true" : "false"); }
    void Visit(const char* name, int& v) override { Put(name, std::to_string(v)); }
    void Visit(const char* name, float& v) override { Put(name, Hex(v)); }
    void Visit(const char* name, double& v) override { Put(name, Hex(v)); }
    void Visit(const char* name, std::string& v) override { Put(name, "\"" + v + "\""); }
    void Visit(const char* name, Engine::Vector2& v) override { Put(name, Hex(v.x) + " " + Hex(v.y)); }
    void Visit(const char* name, Engine::Vector3& v) override { Put(name, Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z)); }
    void Visit(const char* name, Engine::Vector4& v) override {
        Put(name, Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z) + " " + Hex(v.w));
    }
    void Visit(const char* name, Engine::Quaternion& v) override {
        Put(name, Hex(v.x) + " " + Hex(v.y) + " " + Hex(v.z) + " " + Hex(v.w));
    }
    void Visit(const char* name, Engine::Color& v) override {
        Put(name, Hex(v.r) + " " + Hex(v.g) + " " + Hex(v.b) + " " + Hex(v.a));
    }
    void VisitEnum(const char* name, int& v, const Engine::EnumInfo*) override { Put(name, "enum " + std::to_string(v)); }
    void VisitRef(const char* name, Engine::RefBase& ref, const std::type_info&, bool (*)(Engine::Object*)) override {
        Put(name, ref.IsSet() ? "ref " + Address(ref.RawIdentity()) : "ref null");
    }
    void VisitAsset(const char* name, std::shared_ptr<Engine::Asset>& asset, const std::type_info&,
                    bool (*)(const Engine::Asset*)) override {
        Put(name, asset ? "asset " + asset->Path() + " " + Address(asset.get()) : "asset null");
    }
    size_t BeginList(const char* name, size_t size) override {
        Put(name, "list of " + std::to_string(size));
        _path.push_back(Name(name));
        _index.push_back(0);
        return size;
    }
    void EndList() override {
        _path.pop_back();
        _index.pop_back();
    }
    bool BeginStruct(const char* name) override {
        _path.push_back(Name(name));
        _index.push_back(-1);
        return true;
    }
    void EndStruct() override {
        _path.pop_back();
        _index.pop_back();
    }

private:
    std::string Name(const char* name) {
        if (name) return name;
        // An element of the innermost list: its index.
        for (size_t i = _index.size(); i-- > 0;)
            if (_index[i] >= 0) return "[" + std::to_string(_index[i]++) + "]";
        return "?";
    }
    void Put(const char* name, const std::string& value) {
        std::string path;
        for (const std::string& p : _path) path += p + ".";
        lines.push_back(path + Name(name) + " = " + value);
    }
    static std::string Hex(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%a", v);
        return buf;
    }
    static std::string Address(const void* p) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%p", p);
        return buf;
    }
    std::vector<std::string> _path;
    std::vector<int> _index;  // next element per level; -1 for a struct
};

std::vector<std::string> FieldsOf(Engine::Component& c) {
    FieldRecorder r;
    c.VisitFields(r);
    return r.lines;
}

// Resource paths of the templates under assets/ (a JSON object with a "name" and no "type").
std::vector<std::string> TemplatePaths() {
    const fs::path root = fs::path(SLURP_SOURCE_DIR) / "assets";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("name") || j.contains("type")) continue;
        std::string rel = fs::relative(e.path(), root).replace_extension().generic_string();
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string RowName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void ForEachObject(Engine::GameObject* g, const std::function<void(Engine::GameObject*)>& f) {
    f(g);
    for (int i = 0; i < g->transform()->ChildCount(); ++i) ForEachObject(g->transform()->GetChild(i)->gameObject(), f);
}

// A fresh engine per row: templates load into its store.
class ComponentCopyTest : public Slurp::Test::EngineTest, public testing::WithParamInterface<std::string> {};

TEST_P(ComponentCopyTest, EveryComponentCopyCarriesEveryAuthoredField) {
    auto tpl = Engine::Resources::Load<Engine::Template>(GetParam());
    ASSERT_TRUE(tpl && tpl->Root()) << GetParam();
    int compared = 0;
    ForEachObject(tpl->Root(), [&](Engine::GameObject* g) {
        for (const auto& owned : g->Components()) {
            Engine::Component& original = *owned;
            const Engine::ComponentType& type = original.Type();
            if (!type.clone) continue;
            std::unique_ptr<Engine::Component> copy = type.clone(original);
            EXPECT_EQ(FieldsOf(*copy), FieldsOf(original)) << type.name << " on '" << g->Name() << "'";
            ++compared;
        }
    });
    EXPECT_GT(compared, 0) << GetParam() << " has no copyable component";
}

INSTANTIATE_TEST_SUITE_P(Templates, ComponentCopyTest, testing::ValuesIn(TemplatePaths()), RowName);

}  // namespace
