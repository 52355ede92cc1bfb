/*
 * Finds assets by path, loads them through registered loaders and shares them from a cache.
 * LoadAsset goes through the loaders that serve the requested type in registration order, looks in
 * the cache first, then has FindFile try the loader's extensions, each checked by MapToFile to
 * stay under the assets folder. Loaders live for the whole process, while the cache belongs to the
 * current Runtime; with no runtime, assets still load but aren't cached.
 */
#include "engine/assets/Resources.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// A function-local static, because loaders register from static initialisers in other source files
// and the list must exist by the first of those calls.
std::vector<AssetLoader>& Loaders() {
    static std::vector<AssetLoader> loaders;
    return loaders;
}

// The cache lives with the engine: templates hold objects of its template store, so they
// must not outlive it.
class ResourceCache final : public System {
public:
    // The loader's index is part of the key, so one path can hold a different asset for each
    // loader, such as a texture and a sprite of the same picture. Loaders must therefore never be
    // removed or reordered while entries exist.
    struct Key {
        std::string path;
        size_t loader;
        bool operator<(const Key& o) const { return loader != o.loader ? loader < o.loader : path < o.path; }
    };
    std::map<Key, std::shared_ptr<Asset>> entries;
    ~ResourceCache() override {
        // Drop dependents before what they depend on: release in rounds of unused entries.
        while (!entries.empty()) {
            size_t before = entries.size();
            for (auto it = entries.begin(); it != entries.end();)
                it = it->second.use_count() == 1 ? entries.erase(it) : std::next(it);
            // A round that frees nothing means the rest are still held elsewhere; dropping the
            // cache's own references ends the loop.
            if (entries.size() == before) entries.clear();
        }
    }
};

// Null when no runtime is current, so callers must check it.
ResourceCache* Cache() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<ResourceCache>() : nullptr;
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Looks at the text alone and never touches the disk; links are left to MapToFile.
bool SegmentsAreClean(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "the path is empty";
        return false;
    }
    if (path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
        why = "absolute paths are not allowed";
        return false;
    }
    size_t start = 0;
    // The <= gives a trailing slash one more turn: for "a/" start reaches 2, the size, and the
    // empty last segment is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            why = "it leaves the assets folder";
            return false;
        }
        if (seg.empty() || seg == ".") {
            why = "it has an empty or \".\" segment";
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Compares whole path elements, so "/x/assets2/a" is not inside "/x/assets" as a plain prefix test
// would have it. Both paths must already be canonical.
bool Inside(const fs::path& file, const fs::path& root) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return false;
    return true;
}

// The first existing file for `path` among the loader's extensions (or `path` itself when it
// already ends in one of them). Empty when none exists; `refused` set when the path is bad.
std::string FindFile(const std::string& path, const AssetLoader& loader, std::string& why, bool& refused) {
    std::vector<std::string> tries;
    // "Icons/Maki.png" with ".png" is tried as it stands first, and only then as
    // "Icons/Maki.png.png".
    for (const auto& ext : loader.extensions)
        if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) tries.push_back("");
    for (const auto& ext : loader.extensions) tries.push_back(ext);
    for (const auto& ext : tries) {
        std::string file;
        if (!Resources::MapToFile(path, ext, file, why)) {
            refused = true;
            return {};
        }
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

}  // namespace

// Falls back to the raw name when demangling fails. The demangled buffer comes from malloc, so it
// is released with free.
std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    // Only a leading "Engine::", eight characters, is cut; "Gameplay::Edible" keeps its namespace.
    if (out.rfind("Engine::", 0) == 0) out = out.substr(8);
    return out;
}

// Worked out again on each call, so a changed setting applies to the next lookup. Only the folder
// beside the executable is tested for existence; a configured path is taken as given.
std::string Resources::AssetsPath() {
    if (Runtime* rt = Runtime::Current(); rt && !rt->Settings().assetsPath.empty()) return rt->Settings().assetsPath;
    if (const char* env = std::getenv("SLURP_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (std::string dir = ExecutableDir(); !dir.empty() && fs::is_directory(fs::path(dir) / "assets", ec))
        return (fs::path(dir) / "assets").string();
    return "assets";
}

// Succeeds for files that don't exist as well, so callers must test for the file themselves. The
// output is written only on success.
bool Resources::MapToFile(const std::string& path, const std::string& extension, std::string& file, std::string& why) {
    if (!SegmentsAreClean(path, why)) return false;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(AssetsPath(), ec), ec);
    // The check above has ruled out a leading '/', with which this join would discard the root.
    fs::path candidate = root / (path + extension);
    // Follows symlinks of the parts that exist: a link out of assets/ is caught here.
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec || !Inside(real, root)) {
        why = "it leaves the assets folder";
        return false;
    }
    file = real.string();
    return true;
}

bool Resources::RegisterLoader(AssetLoader loader) {
    Loaders().push_back(std::move(loader));
    return true;
}

// A refused path ends the search at once, quietly: nothing is logged, unlike in LoadAsset.
bool Resources::ExistsFor(const std::string& path, const std::type_info& type) {
    for (const AssetLoader& l : Loaders()) {
        if (!l.handles(type)) continue;
        std::string why;
        bool refused = false;
        if (!FindFile(path, l, why, refused).empty()) return true;
        if (refused) return false;
    }
    return false;
}

// A loader with no matching file passes the request on to the next one, but a refused path, a
// failed load or a wrong type ends the search. The reason goes to whyOut when the caller gives
// one.
std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path, const std::type_info& type, bool (*accepts)(const Asset*),
                                            std::string* whyOut) {
    auto& loaders = Loaders();
    bool anyLoader = false;
    for (size_t i = 0; i < loaders.size(); ++i) {
        const AssetLoader& l = loaders[i];
        if (!l.handles(type)) continue;
        anyLoader = true;
        ResourceCache* cache = Cache();
        std::shared_ptr<Asset> asset;
        if (cache) {
            auto it = cache->entries.find({path, i});
            if (it != cache->entries.end()) asset = it->second;
        }
        if (!asset) {
            std::string why;
            bool refused = false;
            std::string file = FindFile(path, l, why, refused);
            if (refused) {
                Log::Error("Resources: refused to load \"" + path + "\": " + why + ".");
                if (whyOut) *whyOut = "resource path \"" + path + "\" refused: " + why;
                return nullptr;
            }
            if (file.empty()) continue;
            std::error_code ec;
            AssetLoadContext ctx{path, file,
                                 fs::relative(file, fs::weakly_canonical(fs::absolute(AssetsPath()), ec), ec).string(), &type};
            asset = l.load(ctx);
            // A failed load isn't cached, so the next request tries the file again.
            if (!asset) {
                if (whyOut) *whyOut = "asset \"" + path + "\" failed to load";
                return nullptr;
            }
            // A path the loader has set itself is kept.
            if (asset->Path().empty()) asset->SetPath(path);
            if (Cache()) Cache()->entries[{path, i}] = asset;
        }
        // Cached assets are checked too, as an earlier request may have been for another type. A
        // mismatch leaves the asset in the cache.
        if (accepts && !accepts(asset.get())) {
            // Through a reference, typeid gives the asset's actual class rather than Asset.
            const Asset& found = *asset;
            std::string msg = "\"" + path + "\" is a " + TypeDisplayName(typeid(found)) + ", not a " + TypeDisplayName(type);
            Log::Error("Resources: " + msg + ".");
            if (whyOut) *whyOut = msg;
            return nullptr;
        }
        return asset;
    }
    if (!anyLoader) {
        Log::Error("Resources: no loader handles " + TypeDisplayName(type) + " (asked for \"" + path + "\").");
        if (whyOut) *whyOut = "no loader for " + TypeDisplayName(type);
        return nullptr;
    }
    // A missing asset is not logged here: callers log their own message.
    std::string why;
    // FindFile checks the path only while trying extensions, so this covers loaders that list
    // none.
    if (!SegmentsAreClean(path, why)) {
        Log::Error("Resources: refused to load \"" + path + "\": " + why + ".");
        if (whyOut) *whyOut = "resource path \"" + path + "\" refused: " + why;
        return nullptr;
    }
    if (whyOut) *whyOut = "asset \"" + path + "\" not found";
    return nullptr;
}

void Resources::UnloadUnusedAssets() {
    ResourceCache* cache = Cache();
    if (!cache) return;
    // Repeats until a pass drops nothing: if a template alone holds a texture, the texture's count
    // falls to 1 only once the template has gone.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = cache->entries.begin(); it != cache->entries.end();) {
            // A count of 1 means the cache is the only owner. A kept asset goes on holding
            // whatever it refers to, so that stays as well.
            if (it->second.use_count() == 1 && !it->second->KeepWhenUnused()) {
                it = cache->entries.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

// Counts entries per path and loader, and gives 0 without a runtime.
size_t Resources::CachedCount() {
    ResourceCache* cache = Cache();
    return cache ? cache->entries.size() : 0;
}

}  // namespace Engine
