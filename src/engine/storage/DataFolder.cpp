#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    ~DataFolderState() override { Unlock(); }
    void Unlock() {
        if (lockFd >= 0) ::close(lockFd);  // closing releases the lock
        lockFd = -1;
    }
    bool resolved = false;
    std::string folder;
    int lockFd = -1;  // holds the folder's lock for this engine run
    DataFolder::Problem problem = DataFolder::Problem::None;
};

// Takes the folder's lock so that a second copy of the game cannot interleave its saves with
// ours; false (logged) when another process holds it.
bool Lock(DataFolderState& state, const std::string& folder) {
    std::string path = (fs::path(folder) / ".lock").string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::Error("Data folder \"" + folder + "\": cannot open its lock file \"" + path + "\": " + std::strerror(errno) + ".");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char owner[32] = {};
        ssize_t n = ::pread(fd, owner, sizeof owner - 1, 0);
        std::string pid = n > 0 ? std::string(owner, static_cast<size_t>(n)) : "?";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        Log::Error("Data folder \"" + folder + "\" is in use by another copy of the game (process " + pid +
                   "); this one cannot save there.");
        ::close(fd);
        return false;
    }
    std::string me = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, me.data(), me.size(), 0);
    state.Unlock();
    state.lockFd = fd;
    return true;
}

// True when files can be made in `folder` (it may exist read-only).
bool Writable(const std::string& folder, std::string& why) {
    std::string probe = (fs::path(folder) / (".probe-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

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
    std::string why;
    if (!Writable(real, why)) {
        Log::Error("Data folder \"" + real + "\" cannot be written to: " + why + ".");
        return {};
    }
    return real;
}

// An explicit folder that cannot be used is an error of its own: playing on in the player's
// real folder instead would mix a test's or a tool's saves with theirs.
std::string Resolve(const std::string& configured, DataFolderState* state) {
    std::string folder = Usable(configured.empty() ? DataFolder::DefaultUserFolder() : configured);
    if (!state) return folder;
    if (folder.empty()) {
        state->problem = DataFolder::Problem::Unusable;
        return {};
    }
    if (!Lock(*state, folder)) {
        state->problem = DataFolder::Problem::InUse;
        return {};
    }
    state->problem = DataFolder::Problem::None;
    return folder;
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
    if (!rt) return Resolve({}, nullptr);
    auto& state = rt->GetSystem<DataFolderState>();
    std::error_code ec;
    // Re-resolve when someone removed the folder meanwhile (tests, the player).
    if (!state.resolved || (!state.folder.empty() && !fs::is_directory(state.folder, ec))) {
        state.folder = Resolve(rt->Settings().dataPath, &state);
        state.resolved = true;
        rt->App().dataPath = state.folder;
    }
    return state.folder;
}

DataFolder::Problem DataFolder::CurrentProblem() {
    Path();
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<DataFolderState>().problem : Problem::None;
}

std::string DataFolder::File(const std::string& name) {
    std::string folder = Path();
    return folder.empty() ? std::string() : (fs::path(folder) / name).string();
}

}  // namespace Engine
