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
// Values: int, float/double, bool, string and records (any type with VisitFields, stored as
// a JSON object; loading replaces the fields that are stored and keeps the others). Every
// write replaces the file atomically (see AtomicFile.h). A corrupt or foreign file is never
// overwritten: it is moved aside as "save.json.corrupt-<YYYYMMDD-HHMMSS>", a warning names
// both paths, and the store starts empty. Main thread only.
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
        return SaveRecord(key, [&](FieldVisitor& v) { const_cast<T&>(record).VisitFields(v); }, settings);
    }

    // Fills `value` from the stored key. On any failure `value` is left as it was (records
    // that can be copied are read into a copy first).
    static SaveResult LoadInto(const std::string& key, int& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, float& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, double& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, bool& value, const SaveSettings& settings = {});
    static SaveResult LoadInto(const std::string& key, std::string& value, const SaveSettings& settings = {});
    template <HasVisitFields T>
    static SaveResult LoadInto(const std::string& key, T& record, const SaveSettings& settings = {}) {
        if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
            T copy = record;
            SaveResult r = LoadRecord(key, [&](FieldVisitor& v) { copy.VisitFields(v); }, settings);
            if (r.Ok()) record = copy;
            return r;
        } else {
            return LoadRecord(key, [&](FieldVisitor& v) { record.VisitFields(v); }, settings);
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
    // Copies the stored entry of `key` to a new key "<key>.unreadable-<YYYYMMDD-HHMMSS>" (a
    // number appended if that exists) in the same file, logging a warning that names both: for
    // an owner that could not read its record and is about to write over it. Sets `keptAs` to
    // the new key (empty when there was nothing to keep). True when the entry is safe (kept, or
    // no such key); false (an error logged) when the file could not be written.
    static bool KeepAside(const std::string& key, std::string* keptAs = nullptr, const SaveSettings& settings = {});
    // The file the settings name (absolute), empty when there is no data folder.
    static std::string FilePath(const SaveSettings& settings = {});

    using FieldsFn = std::function<void(FieldVisitor&)>;
    static bool SaveRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& settings);
    static SaveResult LoadRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& settings);

private:
    static void ReportLoadFailure(const SaveResult& r);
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
