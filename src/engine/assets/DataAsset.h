#pragma once
// Data assets: typed records of authored values, loaded from JSON files
//     { "type": "LevelData", "levelTimeInSeconds": 120, "targets": [ ... ] }
// A type lists its fields once in VisitFields (see Fields.h) and registers by name in its .cpp:
//     SLURP_DATA_ASSET(Data::LevelData, "LevelData");
// Missing fields keep their defaults; unknown fields and wrong types are logged with the file
// and the field. Load them through the resource store: Resources::Load<LevelData>(path).
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"

namespace Engine {

class DataAsset : public Asset {
public:
    // The asset's own name: the last segment of its resource path ("Level3").
    std::string Name() const;
    virtual void VisitFields(FieldVisitor&) {}
    // Runs once the authored values are read: checks them together (what one field cannot tell),
    // logs each problem as an error naming `label` and mends the asset (e.g. leaves a bad entry
    // out). Returns the number of problems logged.
    virtual int Validate(const std::string& label) {
        (void)label;
        return 0;
    }
    // The registered type name ("LevelData"); empty for unregistered types.
    const std::string& TypeName() const { return _typeName; }

    // Fills this asset from a JSON object; `label` names the file in messages. Returns the
    // number of problems logged.
    int ReadJson(const std::string& text, const std::string& label);

private:
    friend class DataAssetRegistry;
    std::string _typeName;
};

struct DataAssetType {
    std::string name;
    const std::type_info* cppType = nullptr;
    std::shared_ptr<DataAsset> (*create)() = nullptr;
};

class DataAssetRegistry {
public:
    static const DataAssetType* Find(const std::string& name);
    static const DataAssetType* Find(const std::type_info& type);
    static std::vector<const DataAssetType*> All();
    // Two types under one name abort at start-up with both named (a programming error).
    static bool Register(const char* name, const std::type_info& type, std::shared_ptr<DataAsset> (*create)());
    // Makes an asset of a registered type (null when unknown).
    static std::shared_ptr<DataAsset> Create(const std::string& name);
};

}  // namespace Engine

#define SLURP_DATA_ASSET(T, NAME)                                                                       \
    static const bool SLURP_CAT(_slurpDataAsset_, __COUNTER__) = ::Engine::DataAssetRegistry::Register( \
        NAME, typeid(T), []() -> std::shared_ptr<::Engine::DataAsset> { return std::make_shared<T>(); })
