#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The resolved folder of this engine run (resolving touches the disk; saves are frequent).
class DataFolderState final : public System {
public:
    bool resolved = false;
    std::string folder;
};

// Creates and checks one candidate; empty with an error logged when it cannot be used.
std::string Usable(const std::string& candidate) {
    std::error_code ec;
    fs::path abs = fs::absolute(candidate, ec);
    // Checked before anything is created, and again on the real path afterwards.
    std::string planned = fs::weakly_canonical(abs, ec).string();
    if (std::string tree = DataFolder::SourceTreeOf(planned); !tree.empty()) {
        Log::Error("Data folder \"" + planned + "\" is inside the source tree \"" + tree +
                   "\"; saves never go there. Choose another folder with --data-dir.");
        return {};
    }
    fs::create_directories(abs, ec);
    if (ec || !fs::is_directory(abs, ec)) {
        Log::Error("Data folder \"" + abs.string() + "\" cannot be created" + (ec ? ": " + ec.message() : "") + ".");
        return {};
    }
    std::string real = fs::canonical(abs, ec).string();
    if (std::string tree = DataFolder::SourceTreeOf(real); !tree.empty()) {
        Log::Error("Data folder \"" + real + "\" is inside the source tree \"" + tree +
                   "\"; saves never go there. Choose another folder with --data-dir.");
        return {};
    }
    return real;
}

std::string Resolve(const std::string& configured) {
    if (!configured.empty()) {
        if (std::string f = Usable(configured); !f.empty()) return f;
        Log::Warning("Using the user's data folder \"" + DataFolder::DefaultUserFolder() + "\" instead.");
    }
    return Usable(DataFolder::DefaultUserFolder());
}
}  // namespace

std::string DataFolder::DefaultUserFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return (fs::path(xdg) / "Slurp").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "Slurp").string();
}

std::string DataFolder::SourceTreeOf(const std::string& folder) {
    std::error_code ec;
    for (fs::path p = fs::path(folder); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "CMakeLists.txt", ec) && fs::is_directory(p / "src" / "engine", ec)) return p.string();
        if (p == p.root_path()) break;
    }
    return {};
}

std::string DataFolder::Path() {
    Runtime* rt = Runtime::Current();
    if (!rt) return Resolve({});
    auto& state = rt->GetSystem<DataFolderState>();
    std::error_code ec;
    // Re-resolve when someone removed the folder meanwhile (tests, the player).
    if (!state.resolved || (!state.folder.empty() && !fs::is_directory(state.folder, ec))) {
        state.folder = Resolve(rt->Settings().dataPath);
        state.resolved = true;
        rt->App().dataPath = state.folder;
    }
    return state.folder;
}

std::string DataFolder::File(const std::string& name) {
    std::string folder = Path();
    return folder.empty() ? std::string() : (fs::path(folder) / name).string();
}

}  // namespace Engine
