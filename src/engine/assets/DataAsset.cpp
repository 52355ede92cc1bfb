/*
 * Keeps a registry of data asset types by name and turns JSON files into instances of them.
 * SLURP_DATA_ASSET fills the registry during static initialisation, and the loader registered at
 * the end serves the resource store. Loading parses the text once to learn the "type", creates
 * that record, then lets ReadJson parse it again to fill the fields and run Validate.
 */
#include "engine/assets/DataAsset.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/internal/JsonFields.h"

namespace Engine {

using nlohmann::json;

namespace {
// Built on first use, because registrations run from static initialisers in other source files,
// whose order is not fixed.
std::map<std::string, DataAssetType>& Types() {
    static std::map<std::string, DataAssetType> types;
    return types;
}
}  // namespace

std::string DataAsset::Name() const {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string& p = Path();
    return p.substr(p.rfind('/') + 1);
}

int DataAsset::ReadJson(const std::string& text, const std::string& label) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's own prefix up to the first ": ", as the position is already in the
        // message.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        Log::Error(label + ": malformed JSON at " + JsonLineColumn(text, e.byte) + ": " + what);
        return 1;
    } catch (const json::exception& e) {  // e.g. a number too large for a double
        Log::Error(label + ": unreadable JSON: " + e.what());
        return 1;
    }
    if (!doc.is_object()) {
        Log::Error(label + ": a data asset must be an object, found " + JsonKind(doc) + ".");
        return 1;
    }
    JsonReadOptions opt;
    opt.error = [&](const std::string& m) { Log::Error(label + ": " + m + "."); };
    JsonFieldReader reader(doc, opt);
    VisitFields(reader);
    // The loader consumes "type" and no field visits it, so it must be exempt from the
    // unknown-field check.
    reader.Finish({"type"});
    return reader.ErrorCount() + Validate(label);
}

const DataAssetType* DataAssetRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

const DataAssetType* DataAssetRegistry::Find(const std::type_info& type) {
    for (auto& [name, t] : Types())
        if (*t.cppType == type) return &t;
    return nullptr;
}

std::vector<const DataAssetType*> DataAssetRegistry::All() {
    std::vector<const DataAssetType*> out;
    for (auto& [name, t] : Types()) out.push_back(&t);
    return out;
}

bool DataAssetRegistry::Register(const char* name, const std::type_info& type, std::shared_ptr<DataAsset> (*create)()) {
    auto [it, added] = Types().emplace(name, DataAssetType{name, &type, create});
    // Registering the same type twice under one name is harmless; the first entry stays.
    if (!added && *it->second.cppType != type) {
        std::fprintf(stderr, "fatal: data asset types %s and %s are both registered as \"%s\"\n",
                     TypeDisplayName(*it->second.cppType).c_str(), TypeDisplayName(type).c_str(), name);
        std::abort();
    }
    return true;
}

std::shared_ptr<DataAsset> DataAssetRegistry::Create(const std::string& name) {
    const DataAssetType* t = Find(name);
    if (!t) return nullptr;
    auto asset = t->create();
    asset->_typeName = t->name;
    return asset;
}

namespace {
std::shared_ptr<Asset> LoadDataAssetFile(const AssetLoadContext& ctx) {
    std::ifstream in(ctx.file, std::ios::binary);
    if (!in) {
        Log::Error(ctx.label + ": cannot be read.");
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // The type is read first so the right record is made; the fields follow.
    json doc = json::parse(text, nullptr, false);
    std::string typeName;
    if (doc.is_object() && doc.contains("type") && doc["type"].is_string()) typeName = doc["type"].get<std::string>();
    if (doc.is_discarded() || !doc.is_object()) {
        // A plain DataAsset has no fields, and this text is known to be malformed or not an
        // object, so ReadJson only logs the reason and stops.
        DataAsset probe;
        probe.ReadJson(text, ctx.label);  // logs the parse error with its position
        return nullptr;
    }
    if (typeName.empty()) {
        Log::Error(ctx.label + ": \"type\" is missing (the data asset type name, e.g. \"LevelData\").");
        return nullptr;
    }
    auto asset = DataAssetRegistry::Create(typeName);
    if (!asset) {
        Log::Error(ctx.label + ": unknown data asset type \"" + typeName + "\".");
        return nullptr;
    }
    asset->SetPath(ctx.path);
    // The problem count is ignored: an asset with bad fields is still returned, with those fields
    // at their defaults unless Validate changes them.
    asset->ReadJson(text, ctx.label);
    return asset;
}

// Handles DataAsset itself as well as registered types, so a caller can load a record without
// knowing its exact type.
const bool s_registered = Resources::RegisterLoader(
    AssetLoader{"data asset",
                {".json"},
                [](const std::type_info& t) { return t == typeid(DataAsset) || DataAssetRegistry::Find(t) != nullptr; },
                LoadDataAssetFile});
}  // namespace

}  // namespace Engine
