// Textures load from PNG files through the resource store: Resources::Load<Texture>("Icons/Sushi/Maki").
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace Engine {
namespace {

const bool s_registered = Resources::RegisterLoader<Texture>({".png"}, [](const AssetLoadContext& c) {
    // Decode errors name the file relative to assets/, as every asset message does.
    std::shared_ptr<Texture> t = PngFile::Load(c.file);
    if (!t) return t;
    t->SetPath(c.path);
    // Once uploaded (or copied into the UI pictures page) the decoded pixels can go: a later
    // reader decodes the file again.
    const int w = t->Width(), h = t->Height();
    t->SetSource([file = c.file, label = c.label, w, h](std::vector<uint8_t>& out) {
        std::shared_ptr<Texture> again = PngFile::Load(file);
        if (!again) return false;  // PngFile named the file
        if (again->Width() != w || again->Height() != h) {
            Log::Error("Image \"" + label + "\" changed size since it was loaded; drawing it transparent");
            return false;
        }
        out = again->Pixels();
        return true;
    });
    return t;
});

}  // namespace
}  // namespace Engine
