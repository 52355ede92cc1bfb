#include "engine/assets/TemplateScenes.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace Engine {

namespace {
// Keeps each loaded scene's template (and through it the templates its objects refer to).
class SceneTemplatePins final : public System {
public:
    std::map<const Scene*, std::shared_ptr<const Template>> pins;
    void OnSceneUnloaded(Scene& scene) override { pins.erase(&scene); }
};
}  // namespace

void TemplateScenes::RegisterBuildScene(int index, const std::string& name, const std::string& templatePath) {
    Runtime::Current()->Scenes().RegisterBuildScene(index, name, [templatePath](Scene& scene) { Build(scene, templatePath); });
}

bool TemplateScenes::Build(Scene& scene, const std::string& templatePath) {
    auto tpl = Resources::Load<Template>(templatePath);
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
    Runtime::Current()->GetSystem<SceneTemplatePins>().pins[&scene] = tpl;
    return true;
}

}  // namespace Engine
