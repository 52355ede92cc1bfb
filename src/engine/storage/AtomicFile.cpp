#include "engine/storage/AtomicFile.h"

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

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::string Errno(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

std::atomic<AtomicFile::StepHook> s_stepHook{nullptr};

void Reached(const std::string& path, AtomicFile::Step step) {
    if (AtomicFile::StepHook hook = s_stepHook.load()) hook(path, step);
}

// "<name>.tmp-<pid>-<n>": the pid tells later runs whether the writer is still alive.
std::string TempName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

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

// "<path>.<tag>-YYYYMMDD-HHMMSS", local time.
std::string AsideBase(const std::string& path, const std::string& tag) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + "." + tag + "-" + stamp;
}

void SyncFolder(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // In a page the folder lives in memory and the page copies it to IndexedDB (in one
    // transaction, so the copy too is the old or the new state, never half of one).
    (void)path;
    EM_ASM({ if (Module.persistData) Module.persistData(); });
    return;
#endif
    std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& contents, std::string* error) {
    std::string tmp = TempName(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", tmp);
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok && error) *error = Errno("cannot write", tmp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        if (error) *error = Errno("cannot flush", tmp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = Errno("cannot close", tmp);
    }
    if (ok) Reached(path, Step::TemporaryWritten);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        if (error) *error = Errno("cannot replace", path);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(path);
    Reached(path, Step::Replaced);
    return true;
}

void AtomicFile::SetStepHook(StepHook hook) { s_stepHook.store(hook); }

bool AtomicFile::Read(const std::string& path, std::string& contents, bool* missing, std::string* error, bool* foreign,
                      size_t maxBytes) {
    if (missing) *missing = false;
    if (foreign) *foreign = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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

bool AtomicFile::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool AtomicFile::Remove(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        SyncFolder(path);
        return true;
    }
    if (error) *error = Errno("cannot delete", path);
    return false;
}

std::string AtomicFile::MoveAside(const std::string& path, const std::string& tag) {
    std::string base = AsideBase(path, tag);
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // link + unlink never replaces an existing file, even if one appears meanwhile.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            SyncFolder(path);
            return target;
        }
        if (errno == EEXIST) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {  // file systems without hard links
            SyncFolder(path);
            return target;
        }
        return {};
    }
    return {};
}

std::string AtomicFile::CopyAside(const std::string& path, const std::string& tag) {
    std::string contents;
    if (!Read(path, contents, nullptr, nullptr, nullptr, std::numeric_limits<size_t>::max())) return {};
    std::string base = AsideBase(path, tag);
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (Write(target, contents)) return target;
        return {};
    }
    return {};
}

void AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    fs::path p(path);
    std::string prefix = p.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        bool alive = pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (!alive) ::unlink(it->path().c_str());
    }
}

}  // namespace Engine
