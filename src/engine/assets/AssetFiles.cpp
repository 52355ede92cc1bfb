/*
 * Turns asset paths into files under one root folder and reads them whole. Each public call that
 * takes a path first passes it through the same check; reads log their failures, while Exists
 * stays silent.
 */
#include "engine/assets/AssetFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace fs = std::filesystem;

// Worked out anew on each call, so the root follows the current runtime's settings.
std::string AssetFiles::Root() {
    if (Runtime* rt = Runtime::Current(); rt && !rt->Settings().assetsPath.empty()) return rt->Settings().assetsPath;
    if (const char* env = std::getenv("SLURP_ASSETS")) return env;
    return "assets";
}

// Judges the path's text alone: "a/../b" is refused although it would end up inside. The root-name
// test catches forms like "C:x" on Windows, which are not absolute.
static bool Refused(const std::string& path) {
    fs::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return true;
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

std::string AssetFiles::Resolve(const std::string& assetPath) {
    if (Refused(assetPath)) {
        Log::Error("Asset path refused (must stay inside assets/): \"" + assetPath + "\"");
        return "";
    }
    return (fs::path(Root()) / assetPath).string();
}

bool AssetFiles::Exists(const std::string& assetPath) {
    if (Refused(assetPath)) return false;
    std::error_code ec;
    // The error_code overload makes a file system error read as false, not throw.
    return fs::is_regular_file(fs::path(Root()) / assetPath, ec);
}

bool AssetFiles::ReadFile(const std::string& assetPath, std::vector<uint8_t>& out) {
    std::string full = Resolve(assetPath);
    if (full.empty()) return false;
    std::error_code ec;
    if (fs::exists(full, ec) && !fs::is_regular_file(full, ec)) {
        // A folder where a file belongs: reading it would throw, not fail.
        Log::Error("Asset \"" + assetPath + "\" is not a file (" + full + ")");
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Error("Asset not found: \"" + assetPath + "\" (" + full + ")");
        return false;
    }
    // Replaces what `out` held; an empty file succeeds with no bytes, and the failures above leave
    // `out` unchanged.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool AssetFiles::ReadText(const std::string& assetPath, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(assetPath, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace Engine
