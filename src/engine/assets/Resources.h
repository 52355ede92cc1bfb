#pragma once
// The resource store: authored assets loaded by path from the assets/ folder, cached.
//
// Paths are relative to assets/ and carry no extension, as content names them
// ("Levels/Level3", "Items/Sushi/Maki", "Icons/Sushi/Maki"). Each asset type has a loader for
// one or more file extensions; modules register theirs (templates and data assets here, PNG
// textures and sprites by rendering/UI, WAV/OGG clips by audio):
//
//     static const bool registered = Engine::Resources::RegisterLoader<Texture>({".png"},
//         [](const Engine::AssetLoadContext& c) { return LoadPng(c.file); });
//
// Load<T>(path) returns null when no file of a loader for T exists (callers log their own
// message), and refuses with an error any path that is absolute or leaves assets/ ("..",
// symlinks pointing outside). Loaded assets are shared and read-only; the cache belongs to
// the running engine and is dropped with it.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

struct AssetLoadContext {
    std::string path;                           // resource path, "Items/Sushi/Maki"
    std::string file;                           // the file found, absolute
    std::string label;                          // the file relative to assets/ ("Items/Sushi/Maki.json"), for messages
    const std::type_info* requested = nullptr;  // the type Load was called with
};

struct AssetLoader {
    std::string name;                     // for messages, "template"
    std::vector<std::string> extensions;  // with the dot, tried in order: {".png"}
    // Whether this loader serves a request for the given type.
    std::function<bool(const std::type_info&)> handles;
    // Builds the asset, or returns null after logging an error that names ctx.label.
    std::function<std::shared_ptr<Asset>(const AssetLoadContext&)> load;
};

class Resources {
public:
    template <class T>
    static std::shared_ptr<const T> Load(const std::string& path) {
        auto a = LoadAsset(path, typeid(T), [](const Asset* x) { return dynamic_cast<const T*>(x) != nullptr; });
        return std::static_pointer_cast<const T>(a);
    }
    // The untyped form used by field visitors. Null when missing (`why` says so), refused or of
    // another type (both logged).
    static std::shared_ptr<Asset> LoadAsset(const std::string& path, const std::type_info& type, bool (*accepts)(const Asset*),
                                            std::string* why = nullptr);
    // Whether a file for `path` exists for some loader of T (no load, no cache change).
    template <class T>
    static bool Exists(const std::string& path) {
        return ExistsFor(path, typeid(T));
    }
    static bool ExistsFor(const std::string& path, const std::type_info& type);

    // Registers a loader; returns true so it can initialise a static in the loader's .cpp.
    static bool RegisterLoader(AssetLoader loader);
    template <class T>
    static bool RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const AssetLoadContext&)> load) {
        return RegisterLoader(AssetLoader{typeid(T).name(), std::move(extensions),
                                          [](const std::type_info& t) { return t == typeid(T); },
                                          [load](const AssetLoadContext& c) -> std::shared_ptr<Asset> { return load(c); }});
    }

    // Drops cached assets that nothing outside the cache holds (repeatedly, so assets kept
    // only by dropped ones go too), except those that ask to be kept (Asset::KeepWhenUnused).
    // Instances made from a template do not hold it.
    static void UnloadUnusedAssets();
    static size_t CachedCount();

    // The assets/ folder: RuntimeSettings::assetsPath, else $SLURP_ASSETS, else "assets" next
    // to the executable, else ./assets.
    static std::string AssetsPath();
    // Checks a resource path (or a path with an extension) and maps it to a file under
    // assets/. False, with the reason, when the path is malformed or leaves assets/.
    static bool MapToFile(const std::string& path, const std::string& extension, std::string& file, std::string& why);
};

// Human-readable C++ type name for messages ("Gameplay::Edible").
std::string TypeDisplayName(const std::type_info& type);

}  // namespace Engine
