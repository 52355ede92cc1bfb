#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to the disk (fsync), renamed over the target and the folder is synced: a reader,
// or the next run after a crash or power loss, sees the complete old file or the complete new
// one, never a part of either.
#include <string>

struct stat;

namespace Engine {

class AtomicFile {
public:
    // False, with `error` filled, when the folder is missing or not writable or the disk is
    // full; the target is then untouched and the temporary file removed.
    static bool Write(const std::string& path, const std::string& contents, std::string* error = nullptr);
    // Largest file Read() accepts by default: a save or settings file is a few kilobytes.
    static constexpr size_t DefaultMaxBytes = 8u << 20;

    // False when the file is missing (`missing` set) or cannot be read (`error`). A symbolic
    // link is never followed, and a file larger than `maxBytes` is not read: both set
    // `foreign` (with `error`), so callers keep the thing aside instead of trusting it.
    static bool Read(const std::string& path, std::string& contents, bool* missing = nullptr, std::string* error = nullptr,
                     bool* foreign = nullptr, size_t maxBytes = DefaultMaxBytes);
    static bool Exists(const std::string& path);
    // Removes the file; true when it is gone afterwards (also when it never existed).
    static bool Remove(const std::string& path, std::string* error = nullptr);
    // Renames a bad file to "<path>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when that
    // name is taken) and returns the new path; empty when it could not be moved.
    static std::string MoveAside(const std::string& path, const std::string& tag = "corrupt");
    // Copies the file to "<path>.<tag>-YYYYMMDD-HHMMSS" (the original stays) and returns the
    // copy's path; empty when it could not be copied.
    static std::string CopyAside(const std::string& path, const std::string& tag);
    // Deletes temporary files of `path` left by processes that died while writing.
    static void RemoveStaleTemporaries(const std::string& path);
    // Appends `text` in one write (lines of a log never interleave); false with `error` filled.
    static bool Append(const std::string& path, const std::string& text, std::string* error = nullptr);
    // lstat of the file: a symbolic link is not followed. False when it does not exist.
    static bool Status(const std::string& path, struct ::stat& st);

    // A folder held open (the data folder, `fd` owned by the caller until ReleaseFolder): every
    // operation above on a file directly inside `path` goes through the open folder, so a
    // folder moved away keeps getting this process's files, and a new folder made at the old
    // path never does.
    static void HoldFolder(const std::string& path, int fd);
    static void ReleaseFolder(int fd);
    // Whether `path` lies directly inside a held folder (its folder is not to be created).
    static bool InHeldFolder(const std::string& path);

    // For crash tests: called at each step of every Write, on the thread that writes (a test
    // kills its child process there). Null: none.
    enum class Step {
        TemporaryWritten,  // the new contents are on the disk beside the target
        Replaced,          // renamed over the target
    };
    using StepHook = void (*)(const std::string& path, Step step);
    static void SetStepHook(StepHook hook);
};

}  // namespace Engine
