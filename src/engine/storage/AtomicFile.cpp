/*
 * Reads, replaces, appends to and sets aside whole files so that a crash during a replacement
 * leaves the old or the new contents. Each operation on a path first builds a Where, which reaches
 * the file through a held folder's descriptor or by the path as given. Write goes through a
 * temporary file and a rename, and RemoveStaleTemporaries clears what dead writers left. The list
 * of held folders is shared under a mutex; failures come back as return values, some with an error
 * text.
 */
#include "engine/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {
// Reads errno, so call it straight after the failed call, before a close or unlink can change it.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

std::atomic<AtomicFile::StepHook> s_stepHook{nullptr};

// The hook is loaded once into a local, so a concurrent SetStepHook(nullptr) cannot clear it
// between the test and the call.
void Reached(const std::string& path, AtomicFile::Step step) {
    if (AtomicFile::StepHook hook = s_stepHook.load()) hook(path, step);
}

// Folders held open (the data folder): files directly inside are reached through the open
// folder, wherever it has been moved since.
struct HeldFolder {
    std::string path;
    int fd;
};
std::mutex s_heldMutex;
std::vector<HeldFolder> s_held;

// Where a file is reached: a held folder (through a descriptor of our own, closed with this)
// and the name inside it, or the path as it stands.
class Where {
public:
    // The parent must equal a held path as text. With "/data" held, "/data/a.json" becomes the
    // name "a.json" inside the descriptor, while "/data/sub/a.json" does not match and keeps its
    // full path.
    explicit Where(const std::string& path) {
        fs::path p(path);
        const std::string parent = p.parent_path().string();
        {
            std::lock_guard lock(s_heldMutex);
            for (const HeldFolder& h : s_held)
                if (h.path == parent) {
                    // Duplicated under the lock, so this object's descriptor stays valid after the
                    // folder is released and its owner closes the original. If duplicating fails,
                    // the plain path is used.
                    _dir = ::fcntl(h.fd, F_DUPFD_CLOEXEC, 0);
                    break;
                }
        }
        _name = _dir >= 0 ? p.filename().string() : path;
        // AT_FDCWD is negative, so Held() and the destructor can tell it from a descriptor that
        // must be closed.
        if (_dir < 0) _dir = AT_FDCWD;
    }
    ~Where() {
        if (_dir >= 0) ::close(_dir);
    }
    Where(const Where&) = delete;
    Where& operator=(const Where&) = delete;
    bool Held() const { return _dir >= 0; }
    int Dir() const { return _dir; }
    const std::string& Name() const { return _name; }
    // Makes a rename or removal inside the folder durable.
    void SyncFolder() const {
#ifdef __EMSCRIPTEN__
        // In a page the folder lives in memory and the page copies it to IndexedDB (in one
        // transaction, so the copy too is the old or the new state, never half of one).
        EM_ASM({ if (Module.persistData) Module.persistData(); });
        return;
#endif
        if (Held()) {
            ::fsync(_dir);
            return;
        }
        // A bare file name has no parent and means the current folder. A failed open is ignored,
        // as the change itself is already made.
        std::string dir = fs::path(_name).parent_path().string();
        int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }
    // Links are not followed, so even a dangling link counts as a taken name.
    bool Present(const std::string& name) const {
        struct stat st {};
        return ::fstatat(_dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    int _dir = -1;
    std::string _name;
};

// "<name>.tmp-<pid>-<n>": the pid tells later runs whether the writer is still alive.
std::string TempName(const std::string& path) {
    // The counter keeps names apart when several threads of this process write the same path.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// write() may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// ".<tag>-YYYYMMDD-HHMMSS", local time.
std::string AsideSuffix(const std::string& tag) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "." + tag + "-" + stamp;
}

}  // namespace

// Until the rename the old file is untouched, and any failure before it removes the temporary. The
// temporary sits in the target's own folder because a rename cannot cross file systems.
bool AtomicFile::Write(const std::string& path, const std::string& contents, std::string* error) {
    Where where(path);
    const std::string tmp = TempName(where.Name());
    // O_EXCL makes an existing name an error, so another writer's temporary is never opened or
    // truncated.
    int fd = ::openat(where.Dir(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = Errno("cannot create a temporary file for", path);
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok && error) *error = Errno("cannot write", path);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file with missing contents.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        if (error) *error = Errno("cannot flush", path);
    }
    // Closes whether or not the earlier steps worked, but keeps the first error's text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = Errno("cannot close", path);
    }
    if (ok) Reached(path, Step::TemporaryWritten);
    if (ok && ::renameat(where.Dir(), tmp.c_str(), where.Dir(), where.Name().c_str()) != 0) {
        ok = false;
        if (error) *error = Errno("cannot replace", path);
    }
    if (!ok) {
        ::unlinkat(where.Dir(), tmp.c_str(), 0);
        return false;
    }
    where.SyncFolder();
    Reached(path, Step::Replaced);
    return true;
}

// O_APPEND places the write at the current end of the file, and the text goes out in a single
// call. A partial write counts as failure and is not continued, since a second call could land
// after another writer's line.
bool AtomicFile::Append(const std::string& path, const std::string& text, std::string* error) {
    Where where(path);
    int fd = ::openat(where.Dir(), where.Name().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok && error) *error = Errno("cannot append to", path);
    if (fd >= 0) ::close(fd);
    return ok;
}

bool AtomicFile::Status(const std::string& path, struct ::stat& st) {
    Where where(path);
    return ::fstatat(where.Dir(), where.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool AtomicFile::InHeldFolder(const std::string& path) { return Where(path).Held(); }

// The descriptor stays the caller's: neither this nor ReleaseFolder closes it. Give the path
// without a trailing slash, or it will not equal a file's parent path.
void AtomicFile::HoldFolder(const std::string& path, int fd) {
    std::lock_guard lock(s_heldMutex);
    s_held.push_back({path, fd});
}

void AtomicFile::ReleaseFolder(int fd) {
    std::lock_guard lock(s_heldMutex);
    std::erase_if(s_held, [fd](const HeldFolder& h) { return h.fd == fd; });
}

void AtomicFile::SetStepHook(StepHook hook) { s_stepHook.store(hook); }

// `contents` changes only on success. `missing` means there is no such file; `foreign` means
// something is there that is refused: a link, something other than a regular file, or a file over
// `maxBytes`.
bool AtomicFile::Read(const std::string& path, std::string& contents, bool* missing, std::string* error, bool* foreign,
                      size_t maxBytes) {
    if (missing) *missing = false;
    if (foreign) *foreign = false;
    Where where(path);
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer. The type is then checked
    // on the open descriptor, so the file checked is the file read.
    int fd = ::openat(where.Dir(), where.Name().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) {
            if (missing) *missing = true;
            if (error) *error = "\"" + path + "\" does not exist";
        } else if (err == ELOOP) {
            if (foreign) *foreign = true;
            if (error) *error = "\"" + path + "\" is a symbolic link, which is never followed";
        } else if (error) {
            *error = Errno("cannot read", path);
        }
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        if (foreign) *foreign = true;
        if (error) *error = "\"" + path + "\" is not a regular file";
        ::close(fd);
        return false;
    }
    // A file of exactly `maxBytes` is accepted.
    if (ok && static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (foreign) *foreign = true;
        if (error)
            *error = "\"" + path + "\" is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                     " a file of the game may have";
        ::close(fd);
        return false;
    }
    std::string data;
    if (ok) data.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
        // Checked after each chunk, so `data` passes the limit by at most one buffer.
        if (data.size() > maxBytes) {  // grew while we read
            if (foreign) *foreign = true;
            if (error)
                *error = "\"" + path + "\" is larger than the " + std::to_string(maxBytes) + " bytes a file of the game may have";
            ::close(fd);
            return false;
        }
    }
    if (!ok) {
        if (error) *error = Errno("cannot read", path);
        ::close(fd);
        return false;
    }
    ::close(fd);
    contents = std::move(data);
    return true;
}

// Flags of 0 follow a link, so the answer concerns the file it leads to; Status looks at the link
// itself.
bool AtomicFile::Exists(const std::string& path) {
    Where where(path);
    struct stat st {};
    return ::fstatat(where.Dir(), where.Name().c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool AtomicFile::Remove(const std::string& path, std::string* error) {
    Where where(path);
    // A file that is already gone counts as removed.
    if (::unlinkat(where.Dir(), where.Name().c_str(), 0) == 0 || errno == ENOENT) {
        where.SyncFolder();
        return true;
    }
    if (error) *error = Errno("cannot delete", path);
    return false;
}

// Returns the new path, or an empty string when the file could not be moved. The first try uses
// the plain suffix, the next ones add "-2", "-3" and so on up to "-999", for files set aside
// within the same second.
std::string AtomicFile::MoveAside(const std::string& path, const std::string& tag) {
    Where where(path);
    const std::string suffix = AsideSuffix(tag);
    for (int n = 1; n < 1000; ++n) {
        const std::string tail = n == 1 ? suffix : suffix + "-" + std::to_string(n);
        const std::string target = where.Name() + tail;
        if (where.Present(target)) continue;
        // link + unlink never replaces an existing file, even if one appears meanwhile.
        if (::linkat(where.Dir(), where.Name().c_str(), where.Dir(), target.c_str(), 0) == 0) {
            ::unlinkat(where.Dir(), where.Name().c_str(), 0);
            where.SyncFolder();
            return path + tail;
        }
        // The name was taken after the Present check, so the next number is tried.
        if (errno == EEXIST) continue;
        // File systems without hard links.
        if (::renameat(where.Dir(), where.Name().c_str(), where.Dir(), target.c_str()) == 0) {
            where.SyncFolder();
            return path + tail;
        }
        return {};
    }
    return {};
}

std::string AtomicFile::CopyAside(const std::string& path, const std::string& tag) {
    std::string contents;
    // Read without a size limit, so a file that Read refuses as too large can still be copied.
    if (!Read(path, contents, nullptr, nullptr, nullptr, std::numeric_limits<size_t>::max())) return {};
    const std::string suffix = AsideSuffix(tag);
    Where where(path);
    for (int n = 1; n < 1000; ++n) {
        const std::string tail = n == 1 ? suffix : suffix + "-" + std::to_string(n);
        // Write would replace an existing file, so a free name is picked first. The check uses the
        // name inside `where`, while Write gets the full path and resolves it itself.
        if (where.Present(where.Name() + tail)) continue;
        if (Write(path + tail, contents)) return path + tail;
        return {};
    }
    return {};
}

void AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    Where where(path);
    const std::string prefix = fs::path(where.Name()).filename().string() + ".tmp-";
    int fd = -1;
    if (where.Held()) {
        fd = ::openat(where.Dir(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // a listing position of its own
    } else {
        const std::string dir = fs::path(path).parent_path().string();
        fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return;
    // On success the stream owns `fd` and closedir closes it; only on failure is it closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        // Parsing stops at the second dash: "a.json.tmp-1234-0" gives 1234. Text that is no number
        // gives 0, which counts as dead.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 only probes: success or EPERM means the process exists. Our own pid counts as
        // dead, so leftovers of an earlier process with the same pid go too; call this only while
        // no Write to this path is running here.
        bool alive = pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (!alive) ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace Engine
