#include "engine/assets/TemplateScenes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace Engine {

namespace {
// Keeps each build scene's template (and through it the templates its objects refer to) once
// it has been used, for the runtime's life: a scene that is unloaded and loaded again (the game
// scene, every level) is copied from the parsed tree instead of reading and parsing its files
// again in the frame it loads. Templates are read-only, so a kept one is never stale.
class SceneTemplatePins final : public System {
public:
    std::map<std::string, std::shared_ptr<const Template>> pins;
};
}  // namespace

void TemplateScenes::RegisterBuildScene(int index, const std::string& name, const std::string& templatePath) {
    Runtime::Current()->Scenes().RegisterBuildScene(index, name, [templatePath](Scene& scene) { Build(scene, templatePath); });
}

bool TemplateScenes::Build(Scene& scene, const std::string& templatePath) {
    auto& pins = Runtime::Current()->GetSystem<SceneTemplatePins>().pins;
    std::shared_ptr<const Template> tpl;
    if (auto it = pins.find(templatePath); it != pins.end()) tpl = it->second;
    else tpl = Resources::Load<Template>(templatePath);
    if (!tpl || !tpl->Root()) {
        Log::Error("Scene \"" + scene.Name() + "\": scene template \"" + templatePath + "\" not found.");
        return false;
    }
    GameObject* source = tpl->Root();
    if (source->Components().size() > 1)
        Log::Warning("Scene \"" + scene.Name() + "\": the components on the root of \"" + templatePath +
                     "\" are ignored (its children become the scene's objects).");
    // One copy of the whole tree keeps references between the children pointing at the copies.
    GameObject* copy = InstantiateInScene(source, &scene);
    if (!copy) return false;
    std::vector<Transform*> children = copy->transform()->Children();
    for (Transform* child : children) child->SetParent(nullptr, true);
    Object::DestroyImmediate(copy);
    pins[templatePath] = tpl;
    return true;
}

}  // namespace Engine
