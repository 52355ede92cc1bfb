#pragma once
// Authored fields to and from JSON, shared by templates, data assets and the save store.
// Engine-internal: included only by .cpp files under src/engine (it pulls in nlohmann/json).
//
// The reader walks a component's (or record's) VisitFields and takes each field from the
// JSON object by name. A missing field keeps its default; a field of the wrong type is an
// error naming the field and keeps its default; keys that no field claimed are reported as
// unknown fields. Errors go to a callback so each caller can prefix its own context.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace Engine {

struct JsonReadOptions {
    // Pass 1 reads plain values and asset paths; pass 2 (refs) only resolves references,
    // once every object of a template exists. Both passes walk the same JSON.
    bool readValues = true;
    bool readRefs = false;
    bool reportUnknown = true;
    // Called with "field: message" for every problem.
    std::function<void(const std::string&)> error;
    // An integer field stored as text that reads as a whole number in range ("500", " 500 ",
    // "500.0") is taken, and `warning` is called with "field: message" (saved records written
    // by hand or by an older tool); otherwise text is an error like any other kind.
    bool wholeNumbersFromText = false;
    std::function<void(const std::string&)> warning;
    // Resolves a reference description ({"path": ...}, {"template": ...} or a path string).
    // Returns null and fills `why` when it cannot; unset: references are an error.
    std::function<Object*(const nlohmann::json& desc, const std::type_info& target, bool (*accepts)(Object*), std::string& why)>
        resolveRef;
    // Loads an asset by resource path; unset: the resource store.
    std::function<std::shared_ptr<Asset>(const std::string& path, const std::type_info& type, bool (*accepts)(const Asset*),
                                         std::string& why)>
        loadAsset;
};

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& object, const JsonReadOptions& options);
    // Reports the keys of the top object that no field claimed (call after VisitFields).
    // `ignore` lists keys the caller consumed itself (e.g. "type").
    void Finish(const std::vector<std::string>& ignore = {});
    int ErrorCount() const { return _errors; }

    void Visit(const char* name, bool& v) override;
    void Visit(const char* name, int& v) override;
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, double& v) override;
    void Visit(const char* name, std::string& v) override;
    void Visit(const char* name, Vector2& v) override;
    void Visit(const char* name, Vector3& v) override;
    void Visit(const char* name, Vector4& v) override;
    void Visit(const char* name, Quaternion& v) override;
    void Visit(const char* name, Color& v) override;
    void VisitEnum(const char* name, int& v, const EnumInfo* info) override;
    void VisitRef(const char* name, RefBase& ref, const std::type_info& target, bool (*accepts)(Object*)) override;
    void VisitAsset(const char* name, std::shared_ptr<Asset>& asset, const std::type_info& type,
                    bool (*accepts)(const Asset*)) override;
    size_t BeginList(const char* name, size_t size) override;
    void EndList() override;
    bool BeginStruct(const char* name) override;
    void EndStruct() override;
    bool ReadsAuthoredValues() const override { return _opt.readValues; }
    void Refuse(const char* name, const std::string& why) override;

private:
    struct Frame {
        const nlohmann::json* node;  // null: the field is absent, keep every default below it
        bool list;
        size_t next = 0;
        std::string path;  // "targets[1]" for messages
        std::vector<std::string> used;
    };
    // The JSON of the next field, or null when absent; `path` receives its display name.
    const nlohmann::json* Next(const char* name, std::string& path);
    void Fail(const std::string& path, const std::string& message);
    // The field's number when it is one no larger than `limit` (finite); false, after a Fail, when not.
    bool ReadNumber(const char* name, double limit, double& out);
    void ReportUnknown(const Frame& f, const std::vector<std::string>& ignore);
    template <class V>
    bool ReadNumbers(const nlohmann::json& j, V& out, int count, const std::string& path);

    JsonReadOptions _opt;
    std::vector<Frame> _stack;
    int _errors = 0;
};

// Writes fields as an ordered JSON object (the field order of VisitFields). References are
// written as null (they mean nothing outside a loaded tree); assets as their resource path.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter();
    nlohmann::ordered_json Result() const { return _root; }

    void Visit(const char* name, bool& v) override { Put(name, v); }
    void Visit(const char* name, int& v) override { Put(name, v); }
    void Visit(const char* name, float& v) override { Put(name, v); }
    void Visit(const char* name, double& v) override { Put(name, v); }
    void Visit(const char* name, std::string& v) override { Put(name, v); }
    void Visit(const char* name, Vector2& v) override { Put(name, nlohmann::ordered_json::array({v.x, v.y})); }
    void Visit(const char* name, Vector3& v) override { Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z})); }
    void Visit(const char* name, Vector4& v) override { Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* name, Quaternion& v) override { Put(name, nlohmann::ordered_json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* name, Color& v) override { Put(name, nlohmann::ordered_json::array({v.r, v.g, v.b, v.a})); }
    void VisitEnum(const char* name, int& v, const EnumInfo* info) override;
    void VisitRef(const char* name, RefBase&, const std::type_info&, bool (*)(Object*)) override { Put(name, nullptr); }
    void VisitAsset(const char* name, std::shared_ptr<Asset>& asset, const std::type_info&, bool (*)(const Asset*)) override;
    size_t BeginList(const char* name, size_t size) override;
    void EndList() override { _stack.pop_back(); }
    bool BeginStruct(const char* name) override;
    void EndStruct() override { _stack.pop_back(); }

private:
    nlohmann::ordered_json& Slot(const char* name);
    template <class T>
    void Put(const char* name, const T& value) {
        Slot(name) = value;
    }
    nlohmann::ordered_json _root;
    std::vector<nlohmann::ordered_json*> _stack;
};

// "line 3, column 7" of a byte offset in `text` (1-based), for parse error messages.
std::string JsonLineColumn(const std::string& text, size_t byteOffset);
// The value as JSON text, cut to about 80 characters, for messages.
template <class J>
std::string JsonShort(const J& j) {
    std::string text = j.dump(-1, ' ', false, J::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

// A short description of a JSON value's kind ("a string", "an array"...), for messages.
template <class J>
std::string JsonKind(const J& j) {
    if (j.is_null()) return "null";
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number_integer() || j.is_number_unsigned()) return "an integer";
    if (j.is_number_float()) return "a number";
    return "an unsupported value";
}

}  // namespace Engine
