#pragma once
// Build scenes made from template files: the scene template's root is a container whose
// children become the scene's root objects (copied with Instantiate, so references between
// them point at the copies). A scene's template stays loaded once the scene was built, so
// loading it again copies the parsed tree without reading its files.
#include <string>

namespace Engine {

class Scene;

class TemplateScenes {
public:
    // Registers build scene `index` named `name`, built from the template at `templatePath`
    // ("Scenes/Game"). A missing template is logged when the scene loads; the scene is empty.
    // A `required` scene (one the game cannot run without) that is missing or broken throws
    // std::runtime_error naming it instead: a fatal error, which ends the run.
    static void RegisterBuildScene(int index, const std::string& name, const std::string& templatePath, bool required = false);
    // Fills `scene` from a template now (what the registered builder does).
    static bool Build(Scene& scene, const std::string& templatePath);
};

}  // namespace Engine
