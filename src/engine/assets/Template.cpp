/*
 * Registers the ".json" loader for Template, so Resources can load one: LoadTemplateFile reads the
 * file, FromJson gives the text to a TemplateBuilder, and the finished Template destroys its tree
 * when it goes.
 */
#include "engine/assets/Template.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/internal/TemplateBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Template::Template(GameObject* root, std::vector<std::shared_ptr<const Asset>> dependencies)
    : _root(root), _dependencies(std::move(dependencies)) {}

Template::~Template() {
    // The tree belongs to the template store; it goes with the asset.
    if (GameObject* g = _root.Get(); g && Runtime::Current()) Object::DestroyImmediate(g);
}

std::shared_ptr<Template> Template::FromJson(const std::string& text, const std::string& resourcePath, const std::string& label) {
    TemplateBuilder builder(resourcePath, label);
    return builder.Build(text);
}

namespace {
std::shared_ptr<Asset> LoadTemplateFile(const AssetLoadContext& ctx) {
    // Binary mode keeps the bytes as stored, so positions in parse errors fit the file.
    std::ifstream in(ctx.file, std::ios::binary);
    if (!in) {
        Log::Error(ctx.label + ": cannot be read.");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Template::FromJson(text.str(), ctx.path, ctx.label);
}

// The constant exists for its initialiser, which does the registering. The full AssetLoader form
// is used so that messages say "template".
const bool s_registered = Resources::RegisterLoader(
    AssetLoader{"template", {".json"}, [](const std::type_info& t) { return t == typeid(Template); }, LoadTemplateFile});
}  // namespace

}  // namespace Engine
