#pragma once
// An object template: a tree of scene objects built once from a JSON file into the engine's
// template store (objects there never run), copied into scenes with Instantiate(Root()).
//
// File format (all keys optional but "name"):
//   { "name": "Maki", "active": true, "tag": "Edible", "layer": 3 or "Items",
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez] (degrees)
//                    or "quaternion": [x,y,z,w], "scale": [x,y,z] or s },
//     "components": [ { "type": "Edible", "level": 2, "mouth": {"path": "Body/Mouth"} } ],
//     "children": [ { ...same... },
//                   { "template": "Items/Sushi/Maki", "name": "Left", "transform": {...},
//                     "components": [...],   // fields of its components of these types, or new ones
//                     "overrides": [ { "path": "Body", "active": false, "components": [...] } ] } ] }
// Field values: see JsonFields.h. References: {"path": "Body/Mouth"} from the template's root
// ("." is the root), or {"template": "Items/Sushi/Maki"} for another template's root; a
// reference to a component type takes that component of the object found.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace Engine {

class Template final : public Asset {
public:
    Template(GameObject* root, std::vector<std::shared_ptr<const Asset>> dependencies);
    ~Template() override;
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The root to Instantiate; null once the engine that built it is gone.
    GameObject* Root() const { return _root.Get(); }
    // Templates this one references (kept loaded as long as it is).
    const std::vector<std::shared_ptr<const Asset>>& Dependencies() const { return _dependencies; }

    // Builds a template from JSON text; `label` names the file in messages. Errors are logged
    // one per line; null only when nothing could be built (malformed JSON, not an object).
    static std::shared_ptr<Template> FromJson(const std::string& text, const std::string& resourcePath, const std::string& label);

private:
    Ref<GameObject> _root;
    std::vector<std::shared_ptr<const Asset>> _dependencies;
};

}  // namespace Engine
