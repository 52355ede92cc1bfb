/*
 * Keeps key/value preferences as one JSON object in memory, each entry holding a type name and a
 * value. Each public call goes through State() to the same PreferenceState, which reads the file
 * on first use, so no separate load call is needed. Setters and deletes change the object and mark
 * it dirty; Flush turns the whole object into text and replaces the file. A file that could
 * neither be read nor moved aside blocks Flush for the rest of the run, while gets and sets go on
 * working in memory.
 */
#include "engine/storage/PreferenceStore.h"

#include <filesystem>
#include <set>

#include "engine/core/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/internal/SaveFile.h"

namespace Engine {

using Json = SaveFile::Json;

namespace {
constexpr const char* Format = "slurp-prefs";

// The store's memory copy for this engine run; flushed when the engine shuts down.
class PreferenceState final : public System {
public:
    // A failure here is only logged, and the unsaved changes are lost with the object.
    ~PreferenceState() override {
        if (dirty) Flush();
    }
    // `loaded` is set before any work, so a failed load is not tried again and the path stays
    // fixed for the run. With no data folder `file` stays empty and the values live in memory
    // only.
    void EnsureLoaded() {
        if (loaded) return;
        loaded = true;
        file = DataFolder::File("prefs.json");
        if (file.empty()) return;
        AtomicFile::RemoveStaleTemporaries(file);
        std::string text, error;
        bool missing = false, foreign = false;
        if (!AtomicFile::Read(file, text, &missing, &error, &foreign)) {
            if (foreign) {
                // Once the file is moved, `readFailed` stays false and the next Flush may create a
                // new one. If the move fails, control falls through to the error below and saving
                // is blocked.
                std::string moved = AtomicFile::MoveAside(file, "foreign");
                if (!moved.empty()) {
                    Log::Warning("Preference file " + error + "; moved it to \"" + moved +
                                 "\" and started with default preferences.");
                    return;
                }
            }
            if (!missing) Log::Error("Preference file " + error + "; using defaults.");
            // A missing file is the normal first start: no message, and saving stays allowed.
            readFailed = !missing;
            return;
        }
        std::string why;
        if (SaveFile::Parse(text, Format, values, why)) return;
        // Drops whatever the failed parse may have left in `values`.
        values = Json::object();
        std::string moved = AtomicFile::MoveAside(file);
        if (moved.empty()) {
            Log::Error("Preference file \"" + file + "\" is unusable (" + why +
                       ") and could not be moved aside; using defaults.");
            readFailed = true;
        } else {
            Log::Warning("Preference file \"" + file + "\" is unusable (" + why + "); moved it to \"" + moved +
                         "\" and started with default preferences.");
        }
    }
    bool Flush() {
        EnsureLoaded();
        if (file.empty()) {
            Log::Error("Preferences not saved: there is no data folder.");
            return false;
        }
        if (readFailed) {
            // The file exists but could not be read: writing would destroy it.
            Log::Error("Preferences not saved: \"" + file + "\" could not be read earlier.");
            return false;
        }
        std::error_code ec;
        // A held folder is not created again: after a move that would make a new folder at the old
        // path. An error in `ec` is not checked, as the write below then fails and reports it.
        if (!AtomicFile::InHeldFolder(file)) std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::string error;
        if (!AtomicFile::Write(file, SaveFile::Serialize(values, Format), &error)) {
            Log::Error("Preferences not saved: " + error + ".");
            return false;
        }
        // Cleared only after a successful write, so a failed save is tried again at shutdown.
        dirty = false;
        return true;
    }
    // The pointer leads into `values` and may dangle after the next change; the getters copy from
    // it at once. A stored int 3 asked for as "float" is returned and read as 3.0, but a stored
    // float 0.5 asked for as "int" is refused and gives the default.
    const Json* Get(const std::string& key, const char* type) {
        EnsureLoaded();
        auto it = values.find(key);
        if (it == values.end()) return nullptr;
        const std::string stored = (*it)["type"].get<std::string>();
        if (stored == type) return &(*it)["value"];
        if (!(stored == "int" && std::string(type) == "float")) {
            Refuse(key, std::string("holds a ") + stored + " where a " + type + " belongs; using the default");
            return nullptr;
        }
        return &(*it)["value"];
    }
    void Refuse(const std::string& key, const std::string& why) {
        EnsureLoaded();
        // The same key with a second reason warns again, but makes no second copy.
        if (!refused.insert(key + "\n" + why).second) return;
        std::string kept;
        if (!file.empty() && !copyKept && AtomicFile::Exists(file)) {
            // Set before copying, so a failed copy is not retried.
            copyKept = true;
            kept = AtomicFile::CopyAside(file, "unusable-value");
        }
        Log::Warning("Preference \"" + key + "\" in \"" + file + "\" " + why +
                     (kept.empty() ? std::string(".") : "; kept a copy of the file as \"" + kept + "\"."));
    }
    void Set(const std::string& key, Json entry) {
        EnsureLoaded();
        // Replaces the type along with the value, so a key may change from int to string.
        values[key] = std::move(entry);
        dirty = true;
    }

    Json values = Json::object();
    std::string file;
    bool loaded = false;
    bool dirty = false;
    bool readFailed = false;
    std::set<std::string> refused;  // key and reason, told once a run
    bool copyKept = false;          // the file was copied aside this run
};

// Without a running engine there is nothing to keep the store in; a private one is used.
PreferenceState& State() {
    if (Runtime* rt = Runtime::Current()) return rt->GetSystem<PreferenceState>();
    static Immortal<PreferenceState> detached;
    return *detached;
}
}  // namespace

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    const Json* v = State().Get(key, "int");
    return v ? v->get<int>() : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    const Json* v = State().Get(key, "float");
    return v ? v->get<float>() : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    const Json* v = State().Get(key, "string");
    return v ? v->get<std::string>() : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { State().Set(key, SaveFile::Entry("int", value)); }
void PreferenceStore::SetFloat(const std::string& key, float value) {
    State().Set(key, SaveFile::Entry("float", static_cast<double>(value)));
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    State().Set(key, SaveFile::Entry("string", value));
}

bool PreferenceStore::HasKey(const std::string& key) {
    auto& s = State();
    s.EnsureLoaded();
    return s.values.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    auto& s = State();
    s.EnsureLoaded();
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PreferenceStore::DeleteAll() {
    auto& s = State();
    // Loading first matters: a later first load would otherwise bring the old values back from the
    // file.
    s.EnsureLoaded();
    s.values = Json::object();
    s.dirty = true;
}

bool PreferenceStore::Save() { return State().Flush(); }

void PreferenceStore::Refuse(const std::string& key, const std::string& why) { State().Refuse(key, why); }

std::string PreferenceStore::FilePath() {
    auto& s = State();
    s.EnsureLoaded();
    return s.file;
}

}  // namespace Engine
