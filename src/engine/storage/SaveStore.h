#pragma once
// The save store: typed values by key in one file ("save.json" in the data folder unless the
// settings name another), for progress that must survive the app being killed.
//
//     SaveStore::Save("level", 4);                        // written to disk at once
//     int level = SaveStore::Load("level", 1);            // 1 when absent
//     SaveResult r = SaveStore::LoadInto("playerSaveData", wallet);   // records: VisitFields
//     if (r.status == SaveStatus::KeyNotFound) ...
//     SaveWriter w; w.Write("item.hp", 5); w.Commit();    // several keys in one write
//
//     { SaveBatch batch; SaveStore::Save("level", 5); SaveStore::Save("displayLevel", 5); }
//                                                         // one write for both keys
//
// Values: int, float/double, bool, string and records (any type with VisitFields, stored as
// a JSON object; loading replaces the fields that are stored and keeps the others; a stored
// field that does not fit keeps its default, and the file is copied aside once first).
// The file is read once and held in memory (read again only when someone else changed it).
// Every write replaces the whole file atomically (see AtomicFile.h): at once, or, with
// background writes on (the game), on a writer thread that keeps the order of writes and is
// flushed by Flush() and at shutdown. A corrupt or foreign file (a symbolic link, a file over
// AtomicFile::DefaultMaxBytes) is never overwritten: it is moved aside as
// "save.json.corrupt-<YYYYMMDD-HHMMSS>" (".foreign-..."), a warning names both paths, and the
// store starts empty. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"

namespace Engine {

struct SaveSettings {
    // Empty: "save.json" in the data folder. A relative path is inside the data folder; an
    // absolute one is used as it stands (tools, tests).
    std::string path;
};

enum class SaveStatus {
    Ok,
    FileNotFound,  // the save file does not exist
    KeyNotFound,   // the file exists but holds no such key
    Failed,        // anything else: unreadable or corrupt file, a value of another type, no data folder
};

struct SaveResult {
    SaveStatus status = SaveStatus::Ok;
    std::string message;  // empty when Ok; names the key and the file otherwise
    // Failed, yet the record's fields that could be read were read (the others kept their
    // values, and the file was copied aside before anything can overwrite it).
    bool partial = false;
    // The store has logged this fault already (a bad file moved aside, and the empty store
    // readers find after it): callers need not log it again.
    bool reported = false;
    bool Ok() const { return status == SaveStatus::Ok; }
    explicit operator bool() const { return Ok(); }
};

const char* ToString(SaveStatus status);

class SaveStore {
public:
    // Each Save writes the file at once; false (and an error logged) when it could not.
    static bool Save(const std::string& key, int value, const SaveSettings& settings = {});
    static bool Save(const std::string& key, float value, const SaveSettings& settings = {});
    static bool Save(const std::string& key, double value, const SaveSettings& settings = {});
    static bool Save(const std::string& key, bool value, const SaveSettings& settings = {});
    static bool Save(const std::string& key, const std::string& value, const SaveSettings& settings = {});
    static bool Save(const std::string& key, const char* value, const SaveSettings& settings = {});
    template <HasVisitFields T>
    static bool Save(const std::string& key, const T& record, const SaveSettings& settings = {}) {
        return SaveRecord(
            key, [&](FieldVisitor& v) { const_cast<T&>(record).VisitFields(v); }, settings);
    }

    // Fills `value` from the stored key. On any failure `value` is left as it was (records
    // that can be copied are read into a copy first), except for a partial record read.
    static SaveResult LoadInto(const std::string& key, int& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, float& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, double& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, bool& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, std::string& value, const SaveSettings& settings = {});
    template <HasVisitFields T>
    static SaveResult LoadInto(const std::string& key, T& record, const SaveSettings& settings = {}) {
        if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
            T copy = record;
            SaveResult r = LoadRecord(
                key, [&](FieldVisitor& v) { copy.VisitFields(v); }, settings);
            if (r.Ok() || r.partial) record = copy;
            return r;
        } else {
            return LoadRecord(
                key, [&](FieldVisitor& v) { record.VisitFields(v); }, settings);
        }
    }

    // The stored value, or `defaultValue` when the file or key is absent. Other failures
    // (another type, a corrupt file) are logged as errors and give the default too.
    template <class T>
    static T Load(const std::string& key, T defaultValue, const SaveSettings& settings = {}) {
        T value = defaultValue;
        SaveResult r = LoadInto(key, value, settings);
        if (r.status == SaveStatus::Failed) ReportLoadFailure(r);
        return r.Ok() ? value : defaultValue;
    }
    static std::string Load(const std::string& key, const char* defaultValue, const SaveSettings& settings = {}) {
        return Load<std::string>(key, std::string(defaultValue), settings);
    }

    static bool Exists(const std::string& key, const SaveSettings& settings = {});
    static bool FileExists(const SaveSettings& settings = {});
    // Deletes the whole file; true when it is gone.
    static bool DeleteFile(const SaveSettings& settings = {});
    // Removes one key (writing the file); true when the key is gone.
    static bool DeleteKey(const std::string& key, const SaveSettings& settings = {});
    // The file the settings name (absolute), empty when there is no data folder.
    static std::string FilePath(const SaveSettings& settings = {});

    // Writes on a background thread (the game) or at once (default: tools and tests).
    static void SetBackgroundWrites(bool on);
    static bool BackgroundWrites();
    // Waits until every write is on the disk; false when one failed since the last Flush.
    static bool Flush();
    // For a crash handler (async-signal-safe, no lock): files queued or being written, and
    // whether the calling thread is the one writing them.
    static int WritesInFlight();
    static bool OnWriterThread();
    // What the player is told (a reward, a purchase) must already be on the disk. Mark() stands
    // for every write asked for so far; OnDisk(mark) is true once they all were made (or
    // failed: the failure notice then tells the player). Never blocks; with writes made at
    // once it is always true.
    using WriteMark = uint64_t;
    static WriteMark Mark();
    static bool OnDisk(WriteMark mark);
    // Fixed-step runs (the headless runner: the bot, tests of whole runs) turn this on: OnDisk
    // then waits for the writer, so that what a frame shows never depends on how fast the disk
    // was and the same seed replays the same run. A player's game keeps it off.
    static void SetWaitForDisk(bool on);
    // True once, after the first write that failed: the game tells the player progress
    // cannot be saved.
    static bool TakeFailureNotice();
    // Copies the file aside (once per run and file) with a warning naming `why`, before the game
    // replaces a stored value it refused (a negative balance, say).
    static void KeepCopyAside(const std::string& why, const SaveSettings& settings = {});
    // Flushes, then forgets the memory copies (tests that edit files behind the store's back).
    static void ForgetCache();

    using FieldsFn = std::function<void(FieldVisitor&)>;
    static bool SaveRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& settings);
    static SaveResult LoadRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& settings);

private:
    static void ReportLoadFailure(const SaveResult& r);
};

// While a batch is open, saves change the memory copy only; when the outermost batch closes
// (or is destroyed), every file it changed is written once. Use it for a change of several
// keys that must reach the disk together (a level completion: coins, level, shown level).
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    // Closes the batch now; false when a write failed (logged).
    bool Close();

private:
    bool _closed = false;
};

// Collects several keys and writes them in one atomic replace of the file, keeping every key
// of the file it did not write. Destroyed without Commit(): nothing is written.
class SaveWriter {
public:
    explicit SaveWriter(SaveSettings settings = {});
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void Write(const std::string& key, int value);
    void Write(const std::string& key, float value);
    void Write(const std::string& key, double value);
    void Write(const std::string& key, bool value);
    void Write(const std::string& key, const std::string& value);
    void Write(const std::string& key, const char* value) { Write(key, std::string(value)); }
    template <HasVisitFields T>
    void Write(const std::string& key, const T& record) {
        WriteRecord(key, [&](FieldVisitor& v) { const_cast<T&>(record).VisitFields(v); });
    }
    void WriteRecord(const std::string& key, const SaveStore::FieldsFn& visit);

    // Writes everything collected so far; false (logged) when the file could not be written.
    // The writer is empty afterwards and may collect again.
    bool Commit();
    size_t PendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
