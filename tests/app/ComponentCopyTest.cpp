// Instantiate copies a component as a fresh one given the original's authored fields (the
// VisitFields list): a copy must carry every one of them. One row per template under assets/: every component of the
// template's tree is copied as Instantiate copies it, and the two field lists must be equal,
// value for value (references and assets by identity, before any remapping). A second table
// has one row per registered component type, so that types no template uses are covered too:
// every authored value is moved off its default before the copy.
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
#include "engine/core/ComponentType.h"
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
    ForEachObject(tpl->Root(), [&](Engine::GameObject* g) {
        // The object's own Transform (the first component) is copied with the object itself.
        for (size_t i = 1; i < g->Components().size(); ++i) {
            Engine::Component& original = *g->Components()[i];
            const Engine::ComponentType& type = original.Type();
            if (!type.clone) continue;
            std::unique_ptr<Engine::Component> copy = type.clone(original);
            EXPECT_EQ(FieldsOf(*copy), FieldsOf(original)) << type.name << " on '" << g->Name() << "'";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Templates, ComponentCopyTest, testing::ValuesIn(TemplatePaths()), RowName);

// Moves every value off what it was (a list gains an element, which is then moved too), so that
// a copy that drops a field differs from its original. An empty reference is pointed at a new
// inactive object (or a component of the referenced type on one); assets stay as they are.
class FieldShifter final : public Engine::NullFieldVisitor {
public:
    int shifted = 0;
    void VisitRef(const char*, Engine::RefBase& ref, const std::type_info& target, bool (*accepts)(Engine::Object*)) override {
        if (ref.IsSet()) return;
        Engine::GameObject* holder = Engine::GameObject::Create("Referenced");
        holder->SetActive(false);
        Engine::Object* pick = accepts(holder) ? holder : nullptr;
        for (const Engine::ComponentType* t : Engine::ComponentRegistry::All())
            if (!pick && t->create && t->cppType && *t->cppType == target) pick = holder->AddComponent(*t);
        if (pick && accepts(pick)) ref.SetObject(pick), ++shifted;
    }
    void Visit(const char*, bool& v) override { v = !v, ++shifted; }
    void Visit(const char*, int& v) override { v += 3, ++shifted; }
    void Visit(const char*, float& v) override { v += 1.25f, ++shifted; }
    void Visit(const char*, double& v) override { v += 1.25, ++shifted; }
    void Visit(const char*, std::string& v) override { v += "~", ++shifted; }
    void Visit(const char*, Engine::Vector2& v) override { v += Engine::Vector2(0.5f, -0.5f), ++shifted; }
    void Visit(const char*, Engine::Vector3& v) override { v += Engine::Vector3(0.5f, -0.5f, 0.25f), ++shifted; }
    void Visit(const char*, Engine::Vector4& v) override { v += Engine::Vector4(0.5f), ++shifted; }
    void Visit(const char*, Engine::Quaternion& v) override { v.x += 0.25f, ++shifted; }
    void Visit(const char*, Engine::Color& v) override { v.r = 1.0f - v.r, v.g = 0.5f, ++shifted; }
    void VisitEnum(const char*, int& v, const Engine::EnumInfo* info) override {
        if (!info || info->count < 2) return;  // only named values are safe to store
        for (int i = 0; i < info->count; ++i)
            if (info->values[i] != v) {
                v = info->values[i], ++shifted;
                return;
            }
    }
    size_t BeginList(const char*, size_t size) override { return size + 1; }
};

std::vector<std::string> CopyableTypeNames() {
    std::vector<std::string> out;
    for (const Engine::ComponentType* t : Engine::ComponentRegistry::All())
        if (t->registered && t->create && t->clone) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

class ComponentTypeCopyTest : public Slurp::Test::EngineTest, public testing::WithParamInterface<std::string> {};

TEST_P(ComponentTypeCopyTest, ACopyCarriesEveryAuthoredValue) {
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find(GetParam());
    ASSERT_TRUE(type);
    std::unique_ptr<Engine::Component> original = type->create();
    FieldShifter shifter;
    original->VisitFields(shifter);
    std::unique_ptr<Engine::Component> copy = type->clone(*original);
    EXPECT_EQ(FieldsOf(*copy), FieldsOf(*original)) << GetParam() << " (" << shifter.shifted << " values shifted)";
}

INSTANTIATE_TEST_SUITE_P(Types, ComponentTypeCopyTest, testing::ValuesIn(CopyableTypeNames()), RowName);

}  // namespace
