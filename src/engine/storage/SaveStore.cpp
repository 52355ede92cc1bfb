#include "engine/storage/SaveStore.h"

#include <ctime>
#include <filesystem>
#include <set>

#include "engine/core/Immortal.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFile.h"

namespace Engine {

namespace fs = std::filesystem;
using Json = SaveFile::Json;

namespace {
constexpr const char* Format = "slurp-save";

struct Doc {
    Json entries = Json::object();
    bool exists = false;
};

SaveResult Fail(SaveStatus s, std::string message) { return {s, std::move(message)}; }

// Reads the file into `doc`. A corrupt or foreign file is moved aside (logged) and reads as
// an empty, existing-no-more store with status Failed and `movedAside` set.
SaveResult ReadDoc(const std::string& path, Doc& doc, bool* movedAside = nullptr) {
    if (movedAside) *movedAside = false;
    if (path.empty()) return Fail(SaveStatus::Failed, "there is no data folder to keep saves in");
    static Immortal<std::set<std::string>> storage;
    std::set<std::string>& cleaned = *storage;
    if (cleaned.insert(path).second) AtomicFile::RemoveStaleTemporaries(path);
    std::string text, error;
    bool missing = false;
    if (!AtomicFile::Read(path, text, &missing, &error)) {
        if (missing) return Fail(SaveStatus::FileNotFound, "Save file \"" + path + "\" does not exist.");
        return Fail(SaveStatus::Failed, "Save file " + error + ".");
    }
    std::string why;
    if (SaveFile::Parse(text, Format, doc.entries, why)) {
        doc.exists = true;
        return {};
    }
    doc.entries = Json::object();
    std::string moved = AtomicFile::MoveAside(path);
    if (moved.empty()) {
        std::string msg = "Save file \"" + path + "\" is unusable (" + why + ") and could not be moved aside.";
        Log::Error(msg);
        return Fail(SaveStatus::Failed, msg);
    }
    Log::Warning("Save file \"" + path + "\" is unusable (" + why + "); moved it to \"" + moved +
                 "\" and started with an empty save store.");
    if (movedAside) *movedAside = true;
    return Fail(SaveStatus::Failed, "Save file \"" + path + "\" was unusable (" + why + ") and was moved to \"" + moved + "\".");
}

// Reads the document for a change; false when the file exists but cannot be read safely.
bool ReadForWrite(const std::string& path, Doc& doc) {
    bool moved = false;
    SaveResult r = ReadDoc(path, doc, &moved);
    if (r.Ok() || r.status == SaveStatus::FileNotFound || moved) return true;
    Log::Error("Nothing saved: " + r.message);
    return false;
}

bool WriteDoc(const std::string& path, const Doc& doc) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (AtomicFile::Write(path, SaveFile::Serialize(doc.entries, Format), &error)) return true;
    Log::Error("Save store: " + error + ".");
    return false;
}

bool Put(const std::string& key, Json entry, const SaveSettings& settings) {
    std::string path = SaveStore::FilePath(settings);
    if (path.empty()) {
        Log::Error("Save store: nothing saved for \"" + key + "\": there is no data folder.");
        return false;
    }
    Doc doc;
    if (!ReadForWrite(path, doc)) return false;
    doc.entries[key] = std::move(entry);
    return WriteDoc(path, doc);
}

// The stored entry of `key` with the expected type, or a failure naming both.
SaveResult Find(const std::string& key, const char* type, const SaveSettings& settings, Json& value) {
    std::string path = SaveStore::FilePath(settings);
    Doc doc;
    SaveResult r = ReadDoc(path, doc);
    if (!r.Ok()) return r;
    auto it = doc.entries.find(key);
    if (it == doc.entries.end()) return Fail(SaveStatus::KeyNotFound, "Key \"" + key + "\" was not found in \"" + path + "\".");
    std::string stored = (*it)["type"].get<std::string>();
    bool compatible = stored == type || (std::string(type) == "float" && stored == "int");
    if (!compatible)
        return Fail(SaveStatus::Failed, "Key \"" + key + "\" in \"" + path + "\" holds a " + stored + ", not a " + type + ".");
    value = (*it)["value"];
    return {};
}
}  // namespace

const char* ToString(SaveStatus status) {
    switch (status) {
        case SaveStatus::Ok: return "Ok";
        case SaveStatus::FileNotFound: return "FileNotFound";
        case SaveStatus::KeyNotFound: return "KeyNotFound";
        case SaveStatus::Failed: return "Failed";
    }
    return "?";
}

std::string SaveStore::FilePath(const SaveSettings& settings) {
    fs::path p(settings.path.empty() ? "save.json" : settings.path);
    if (p.is_absolute()) return p.lexically_normal().string();
    std::string folder = DataFolder::Path();
    return folder.empty() ? std::string() : (fs::path(folder) / p).lexically_normal().string();
}

bool SaveStore::Save(const std::string& key, int value, const SaveSettings& s) { return Put(key, SaveFile::Entry("int", value), s); }
bool SaveStore::Save(const std::string& key, float value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("float", static_cast<double>(value)), s);
}
bool SaveStore::Save(const std::string& key, double value, const SaveSettings& s) { return Put(key, SaveFile::Entry("float", value), s); }
bool SaveStore::Save(const std::string& key, bool value, const SaveSettings& s) { return Put(key, SaveFile::Entry("bool", value), s); }
bool SaveStore::Save(const std::string& key, const std::string& value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("string", value), s);
}
bool SaveStore::Save(const std::string& key, const char* value, const SaveSettings& s) { return Save(key, std::string(value), s); }

bool SaveStore::SaveRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& s) {
    JsonFieldWriter writer;
    visit(writer);
    return Put(key, SaveFile::Entry("record", writer.Result()), s);
}

SaveResult SaveStore::LoadInto(const std::string& key, int& value, const SaveSettings& s) {
    Json v;
    SaveResult r = Find(key, "int", s, v);
    if (r.Ok()) value = v.get<int>();
    return r;
}
SaveResult SaveStore::LoadInto(const std::string& key, double& value, const SaveSettings& s) {
    Json v;
    SaveResult r = Find(key, "float", s, v);
    if (r.Ok()) value = v.get<double>();
    return r;
}
SaveResult SaveStore::LoadInto(const std::string& key, float& value, const SaveSettings& s) {
    double d = value;
    SaveResult r = LoadInto(key, d, s);
    if (r.Ok()) value = static_cast<float>(d);
    return r;
}
SaveResult SaveStore::LoadInto(const std::string& key, bool& value, const SaveSettings& s) {
    Json v;
    SaveResult r = Find(key, "bool", s, v);
    if (r.Ok()) value = v.get<bool>();
    return r;
}
SaveResult SaveStore::LoadInto(const std::string& key, std::string& value, const SaveSettings& s) {
    Json v;
    SaveResult r = Find(key, "string", s, v);
    if (r.Ok()) value = v.get<std::string>();
    return r;
}

SaveResult SaveStore::LoadRecord(const std::string& key, const FieldsFn& visit, const SaveSettings& s) {
    Json v;
    SaveResult r = Find(key, "record", s, v);
    if (!r.Ok()) return r;
    nlohmann::json object = v;
    std::string firstError;
    JsonReadOptions opt;
    opt.reportUnknown = false;  // fields of an older record layout are ignored
    opt.error = [&](const std::string& m) {
        if (firstError.empty()) firstError = m;
    };
    JsonFieldReader reader(object, opt);
    visit(reader);
    if (reader.ErrorCount() > 0)
        return Fail(SaveStatus::Failed, "Key \"" + key + "\" in \"" + FilePath(s) + "\" does not fit the record: " + firstError + ".");
    return r;
}

void SaveStore::ReportLoadFailure(const SaveResult& r) { Log::Error("Save store: " + r.message); }

bool SaveStore::Exists(const std::string& key, const SaveSettings& s) {
    Doc doc;
    return ReadDoc(FilePath(s), doc).Ok() && doc.entries.contains(key);
}

bool SaveStore::FileExists(const SaveSettings& s) {
    std::string path = FilePath(s);
    return !path.empty() && AtomicFile::Exists(path);
}

bool SaveStore::DeleteFile(const SaveSettings& s) {
    std::string path = FilePath(s), error;
    if (path.empty()) return true;
    if (AtomicFile::Remove(path, &error)) return true;
    Log::Error("Save store: " + error + ".");
    return false;
}

bool SaveStore::DeleteKey(const std::string& key, const SaveSettings& s) {
    std::string path = FilePath(s);
    Doc doc;
    SaveResult r = ReadDoc(path, doc);
    if (r.status == SaveStatus::FileNotFound || (r.Ok() && !doc.entries.contains(key))) return true;
    if (!r.Ok()) {
        Log::Error("Save store: cannot delete \"" + key + "\": " + r.message);
        return false;
    }
    doc.entries.erase(key);
    return WriteDoc(path, doc);
}

bool SaveStore::KeepAside(const std::string& key, std::string* keptAs, const SaveSettings& s) {
    if (keptAs) keptAs->clear();
    std::string path = FilePath(s);
    if (path.empty()) return true;
    Doc doc;
    if (!ReadForWrite(path, doc)) return false;
    if (!doc.entries.contains(key)) return true;
    Json entry = doc.entries[key];
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = key + ".unreadable-" + stamp;
    for (int n = 2; doc.entries.contains(aside); ++n) aside = key + ".unreadable-" + stamp + "-" + std::to_string(n);
    doc.entries[aside] = std::move(entry);
    if (!WriteDoc(path, doc)) return false;
    Log::Warning("Save store: kept the unreadable \"" + key + "\" of \"" + path + "\" as \"" + aside + "\" before it is written over.");
    if (keptAs) *keptAs = aside;
    return true;
}

// ---- writer ------------------------------------------------------------------------------

struct SaveWriter::Impl {
    SaveSettings settings;
    Json pending = Json::object();
};

SaveWriter::SaveWriter(SaveSettings settings) : _impl(std::make_unique<Impl>()) { _impl->settings = std::move(settings); }
SaveWriter::~SaveWriter() = default;

void SaveWriter::Write(const std::string& key, int value) { _impl->pending[key] = SaveFile::Entry("int", value); }
void SaveWriter::Write(const std::string& key, float value) {
    _impl->pending[key] = SaveFile::Entry("float", static_cast<double>(value));
}
void SaveWriter::Write(const std::string& key, double value) { _impl->pending[key] = SaveFile::Entry("float", value); }
void SaveWriter::Write(const std::string& key, bool value) { _impl->pending[key] = SaveFile::Entry("bool", value); }
void SaveWriter::Write(const std::string& key, const std::string& value) { _impl->pending[key] = SaveFile::Entry("string", value); }
void SaveWriter::WriteRecord(const std::string& key, const SaveStore::FieldsFn& visit) {
    JsonFieldWriter writer;
    visit(writer);
    _impl->pending[key] = SaveFile::Entry("record", writer.Result());
}

size_t SaveWriter::PendingCount() const { return _impl->pending.size(); }

bool SaveWriter::Commit() {
    std::string path = SaveStore::FilePath(_impl->settings);
    if (path.empty()) {
        Log::Error("Save store: nothing committed: there is no data folder.");
        return false;
    }
    Doc doc;
    if (!ReadForWrite(path, doc)) return false;
    for (auto& [key, entry] : _impl->pending.items()) doc.entries[key] = entry;
    if (!WriteDoc(path, doc)) return false;
    _impl->pending = Json::object();
    return true;
}

}  // namespace Engine
