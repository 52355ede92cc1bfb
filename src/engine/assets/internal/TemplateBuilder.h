#pragma once
// Builds one template file into the template store (see Template.h for the format).
// Two passes: objects, components and plain fields first; references once the whole tree
// exists, so a field may name any object of the template. Engine-internal.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace Engine {

class Template;
class Asset;

class TemplateBuilder {
public:
    TemplateBuilder(std::string resourcePath, std::string label);
    std::shared_ptr<Template> Build(const std::string& text);

private:
    struct PendingRefs {
        Ref<Component> component;
        const nlohmann::json* fields;
        std::string where;
    };
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    GameObject* BuildNested(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    // name, active, tag, layer, transform of `node` onto `g`.
    void ApplyObject(const nlohmann::json& node, GameObject* g, const std::string& where);
    void ApplyTransform(const nlohmann::json& desc, Transform* t, const std::string& where);
    // Adds components, or (`overrideExisting`) fills those of the same type already there.
    void ApplyComponents(const nlohmann::json& list, GameObject* g, const std::string& path, bool overrideExisting);
    void ApplyChildren(const nlohmann::json& list, GameObject* g, const std::string& path);
    void ApplyOverrides(const nlohmann::json& list, GameObject* nestedRoot, const std::string& path);
    void CheckKeys(const nlohmann::json& node, const std::vector<const char*>& allowed, const std::string& where);
    void ResolveRefs();
    Object* ResolveRef(const nlohmann::json& desc, const std::type_info& target, bool (*accepts)(Object*), std::string& why);
    void Error(const std::string& message);
    std::string Where(const std::string& objectPath) const { return "object \"" + objectPath + "\""; }

    std::string _path;
    std::string _label;
    nlohmann::json _doc;
    GameObject* _root = nullptr;
    std::vector<PendingRefs> _pending;
    std::vector<std::shared_ptr<const Asset>> _dependencies;
};

}  // namespace Engine
