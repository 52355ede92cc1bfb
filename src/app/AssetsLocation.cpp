/*
 * Finds the assets folder by trying candidates in turn until one has a Scenes subfolder.
 * FindAssets passes each through tryDir, which notes it in looked and sets found on success;
 * Describe words that list for the log. Filesystem errors count as "not here", so failure shows
 * only as an empty found.
 */
#include "app/AssetsLocation.h"

#include <cstdlib>
#include <filesystem>

#ifndef SLURP_DATA_DIR_NAME
#define SLURP_DATA_DIR_NAME "slurp-slime"
#endif

namespace Slurp::App {

namespace fs = std::filesystem;

namespace {
std::string ExecutableDir() {
    std::error_code ec;
    // This link exists on Linux; where it can't be read, the empty result makes FindAssets skip
    // the folders relative to the binary.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Scenes", ec);
}
}  // namespace

std::string AssetsSearch::Describe() const {
    std::string line = "no game assets (a folder with Scenes/) in";
    for (size_t i = 0; i < looked.size(); ++i) line += (i ? ", \"" : " \"") + looked[i] + "\"";
    return line + "; set SLURP_ASSETS to the assets folder";
}

AssetsSearch FindAssets() {
    AssetsSearch s;
    auto tryDir = [&s](const fs::path& dir) {
        std::error_code ec;
        fs::path shown = fs::weakly_canonical(fs::absolute(dir, ec), ec);
        if (ec || shown.empty()) shown = dir;
        // Comparing resolved paths keeps a folder reached by two routes from being tried and
        // listed twice.
        for (const auto& seen : s.looked)
            if (seen == shown.string()) return false;
        s.looked.push_back(shown.string());
        if (!HoldsAssets(shown)) return false;
        s.found = shown.string();
        return true;
    };
    if (const char* env = std::getenv("SLURP_ASSETS"); env && *env) {
        tryDir(env);
        return s;
    }
    if (std::string exe = ExecutableDir(); !exe.empty()) {
        if (tryDir(fs::path(exe) / "assets")) return s;
        // A binary in /usr/bin leads to /usr/share/slurp-slime.
        if (tryDir(fs::path(exe).parent_path() / "share" / SLURP_DATA_DIR_NAME)) return s;
    }
#ifdef SLURP_INSTALL_DATA_DIR
    if (tryDir(SLURP_INSTALL_DATA_DIR)) return s;
#endif
    tryDir("assets");
    return s;
}

}  // namespace Slurp::App
