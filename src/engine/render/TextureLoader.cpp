// Textures load from PNG files through the resource store: Resources::Load<Texture>("Icons/Sushi/Maki").
#include "engine/assets/Resources.h"
#include "engine/render/PngFile.h"

namespace Engine {
namespace {

const bool s_registered = Resources::RegisterLoader<Texture>({".png"}, [](const AssetLoadContext& c) {
    // Decode errors name the file relative to assets/, as every asset message does.
    std::shared_ptr<Texture> t = PngFile::Load(c.file);
    if (t) t->SetPath(c.path);
    return t;
});

}  // namespace
}  // namespace Engine
