#include "engine/assets/TemplateScenes.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/render/Texture.h"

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

std::map<std::string, std::shared_ptr<const Template>>& Pins() { return Runtime::Current()->GetSystem<SceneTemplatePins>().pins; }

// Every template a template file names ("template": "UI/Screens/ShopPanel"), in file order.
void CollectNestedTemplates(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "template" && it->is_string()) out.push_back(it->get<std::string>());
            else CollectNestedTemplates(*it, out);
        }
    } else if (node.is_array()) {
        for (const auto& child : node) CollectNestedTemplates(child, out);
    }
}

// An async load's head start on a template scene: one nested template loaded per frame (each
// with what it refers to), held until the build copies them. Nothing to do for a scene whose
// template is kept already. The scene's own file is left to the build, which reports its faults.
class TemplatePreload {
public:
    explicit TemplatePreload(std::string path) : _path(std::move(path)) {}
    bool Step() {
        if (Pins().count(_path)) return true;
        if (!_listed) {
            _listed = true;
            List();
        }
        if (_next >= _nested.size()) return true;
        // A spread build loads them behind the loading screen (PictureCrawl); the frames here
        // stay the same, so a run plays the same whether its builds are spread or not.
        const std::string& nested = _nested[_next++];
        if (Runtime::Current()->Settings().loadSliceMs > 0) return false;
        if (auto tpl = Resources::Load<Template>(nested)) _held.push_back(std::move(tpl));
        return false;
    }

private:
    void List() {
        std::string file, why;
        if (!Resources::MapToFile(_path, ".json", file, why)) return;
        std::ifstream in(file, std::ios::binary);
        if (!in) return;
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_discarded()) CollectNestedTemplates(doc, _nested);
    }
    std::string _path;
    bool _listed = false;
    std::vector<std::string> _nested;
    size_t _next = 0;
    std::vector<std::shared_ptr<const Template>> _held;
};

// Every string of a file that may name another asset (a resource path has a '/'), in file order.
void CollectPaths(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) CollectPaths(*it, out);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectPaths(child, out);
    } else if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        if (text.find('/') != std::string::npos && text.size() < 200) out.push_back(text);
    }
}

// A spread build's first work on a template scene not yet kept: the pictures its files name,
// however deep (each file read for the paths it names: the shop's catalogue, its skins, their
// icons), decoded into the store a file a step, then the templates it names, one a step,
// behind the loading screen, so the copy that follows finds them all loaded instead of
// loading them in one slice.
class PictureCrawl {
public:
    explicit PictureCrawl(const std::string& path) { _files.push_back(path); }
    bool Step() {
        if (_next >= _files.size()) {
            if (_nextNested < _nested.size()) {
                if (auto tpl = Resources::Load<Template>(_nested[_nextNested++])) _held.push_back(std::move(tpl));
                return false;
            }
            // Last, the scene's own template (its parse and build are most of a first copy),
            // in a slice of its own; the store keeps it for the copy. Only when its file reads
            // as JSON: a broken one is left to the build, which reports it.
            if (_sceneReadable) {
                _sceneReadable = false;
                Runtime::Current()->AddLoadWork([path = _files.front()] {
                    Resources::Load<Template>(path);
                    return true;
                }, true);
            }
            return true;
        }
        const bool scene = _next == 0;
        const std::string path = _files[_next++];
        if (Resources::Exists<Texture>(path)) {
            if (auto picture = Resources::Load<Texture>(path)) _pictures.push_back(std::move(picture));
            return false;
        }
        std::string file, why;
        std::error_code ec;
        if (!Resources::MapToFile(path, ".json", file, why) || !std::filesystem::is_regular_file(file, ec)) return false;
        std::ifstream in(file, std::ios::binary);
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) return false;  // the build reports it
        if (scene) {
            CollectNestedTemplates(doc, _nested);
            _sceneReadable = true;
        }
        std::vector<std::string> named;
        CollectPaths(doc, named);
        for (std::string& p : named)
            if (_seen.insert(p).second) _files.push_back(std::move(p));
        return false;
    }

private:
    std::vector<std::string> _files;  // found so far, in order
    size_t _next = 0;
    std::set<std::string> _seen;
    std::vector<std::shared_ptr<const Texture>> _pictures;  // held until the copy has them
    std::vector<std::string> _nested;
    size_t _nextNested = 0;
    std::vector<std::shared_ptr<const Template>> _held;
    bool _sceneReadable = false;
};

}  // namespace

void TemplateScenes::RegisterBuildScene(int index, const std::string& name, const std::string& templatePath, bool required) {
    Runtime::Current()->Scenes().RegisterBuildScene(
        index, name,
        [templatePath, required](Scene& scene) {
            if (!Build(scene, templatePath) && required)
                throw std::runtime_error("the game cannot run: its scene \"" + scene.Name() + "\" (\"" + templatePath +
                                         ".json\") is missing or broken");
        },
        [templatePath]() -> std::function<bool()> {
            auto preload = std::make_shared<TemplatePreload>(templatePath);
            return [preload] { return preload->Step(); };
        },
        [templatePath]() -> std::function<bool()> {
            if (Pins().count(templatePath)) return nullptr;
            auto crawl = std::make_shared<PictureCrawl>(templatePath);
            return [crawl] { return crawl->Step(); };
        });
}

bool TemplateScenes::Build(Scene& scene, const std::string& templatePath) {
    auto& pins = Pins();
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
