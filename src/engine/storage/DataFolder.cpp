#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/storage/AtomicFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The resolved folder of this engine run (resolving touches the disk; saves are frequent).
class DataFolderState final : public System {
public:
    ~DataFolderState() override { Unlock(); }
    void Unlock() {
        if (folderFd >= 0) {
            AtomicFile::ReleaseFolder(folderFd);
            ::close(folderFd);  // closing releases the lock
        }
        if (lockFd >= 0) ::close(lockFd);
        folderFd = lockFd = -1;
    }
    // True when the folder we hold was deleted (not moved: a moved folder is still ours).
    bool Deleted() const {
        struct stat st {};
        return folderFd >= 0 && (::fstat(folderFd, &st) != 0 || st.st_nlink == 0);
    }
    bool resolved = false;
    std::string folder;
    int folderFd = -1;  // the folder itself, open and locked for this engine run
    int lockFd = -1;    // the lock file, where the folder's file system cannot lock a folder
    DataFolder::Problem problem = DataFolder::Problem::None;
};

// The process id the other copy wrote into ".lock", for the message.
std::string OwnerOf(int folderFd) {
    int fd = ::openat(folderFd, ".lock", O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    char owner[32] = {};
    ssize_t n = fd >= 0 ? ::pread(fd, owner, sizeof owner - 1, 0) : -1;
    if (fd >= 0) ::close(fd);
    std::string pid = n > 0 ? std::string(owner, static_cast<size_t>(n)) : "?";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

// Takes the folder's lock so that a second copy of the game cannot interleave its saves with
// ours; false (logged) when another process holds it. The lock is on the open folder itself,
// not on a file in it: deleting ".lock" or moving the folder does not free it, and every file
// of the stores is then reached through this open folder (AtomicFile::HoldFolder), so a folder
// moved away keeps our files and a new one at the old path never gets them. ".lock" only tells
// the other copy who holds the folder.
bool Lock(DataFolderState& state, const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        Log::Error("Data folder \"" + folder + "\" cannot be opened: " + std::strerror(errno) + ".");
        return false;
    }
    int lockFd = -1;
    if (::flock(dir, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            Log::Error("Data folder \"" + folder + "\" is in use by another copy of the game (process " + OwnerOf(dir) +
                       "); this one cannot save there.");
            ::close(dir);
            return false;
        }
        // A file system that cannot lock a folder: lock the file instead.
        lockFd = ::openat(dir, ".lock", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = lockFd >= 0 && errno == EWOULDBLOCK;
            Log::Error("Data folder \"" + folder + "\" " +
                       (busy ? "is in use by another copy of the game (process " + OwnerOf(dir) + "); this one cannot save there."
                             : std::string("cannot be locked: ") + std::strerror(errno) + "."));
            if (lockFd >= 0) ::close(lockFd);
            ::close(dir);
            return false;
        }
    }
    const std::string me = std::to_string(::getpid()) + "\n";
    int info = ::openat(dir, ".lock", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (info >= 0) {
        (void)!::write(info, me.data(), me.size());
        ::close(info);
    }
    state.Unlock();
    state.folderFd = dir;
    state.lockFd = lockFd;
    AtomicFile::HoldFolder(folder, dir);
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
    // Re-resolve when someone deleted the folder meanwhile (tests, the player). A folder moved
    // away is still ours: the stores go on writing into it, never into a new one at the path.
    if (!state.resolved || state.Deleted()) {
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
