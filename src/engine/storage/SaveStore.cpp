#include "engine/storage/SaveStore.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/internal/JsonFields.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/internal/SaveFile.h"

namespace Engine {

namespace fs = std::filesystem;
using Json = SaveFile::Json;

namespace {
constexpr const char* Format = "slurp-save";

// What a file looked like when we last read or wrote it: a change by anyone else shows.
struct FileSignature {
    bool present = false;
    uint64_t inode = 0, size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileSignature&) const = default;
};

FileSignature SignatureOf(const std::string& path) {
    struct stat st {};
    if (!AtomicFile::Status(path, st)) return {};
    return {true, static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The memory copy of one save file. Read once; writes change it and then reach the disk
// (at once, at the end of a batch, or through the background writer).
struct Doc {
    Json entries = Json::object();
    bool loaded = false;
    bool exists = false;      // on disk, or written by us (maybe still on its way)
    bool unreadable = false;  // exists but could not be read nor moved aside: never overwrite
    std::string unreadableWhy;
    FileSignature signature;      // of the file as last read or written by us
    bool cleaned = false;         // stale temporaries removed
    std::string movedAside;       // told once to the next reader: the file was bad and moved aside
    bool emptyAfterMove = false;  // empty since a bad file was moved aside (logged), until a write
    bool copyKept = false;        // this version of the file was copied aside already
};

// Files queued or being written, and whether this thread is the writer: read by the crash
// handler, so plain atomics and a thread-local flag (no lock).
std::atomic<int> g_writesInFlight{0};
thread_local bool t_onWriterThread = false;

// Writes whole files on a thread of their own, in the order they were asked for; a newer
// version of a file still waiting replaces the older one (each is the whole file).
class BackgroundWriter {
public:
    void Enqueue(const std::string& path, std::string contents) {
        std::unique_lock lock(_mutex);
        const uint64_t mark = ++_lastMark;
        for (auto& job : _queue)
            if (job.path == path) {
                job.contents = std::move(contents);
                job.mark = mark;
                return;
            }
        _queue.push_back({path, std::move(contents), mark});
        ++_pending[path];
        g_writesInFlight.fetch_add(1);
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        _wake.notify_one();
    }
    // Waits until every write asked for so far is on the disk; false when one failed.
    bool Flush() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [&] { return _queue.empty() && !_busy; });
        bool ok = !_failedSinceFlush;
        _failedSinceFlush = false;
        return ok;
    }
    // The mark of the newest write asked for (0: none yet).
    uint64_t LastMark() {
        std::lock_guard lock(_mutex);
        return _lastMark;
    }
    // Whether every write up to `mark` has been made (or has failed): none waits in the queue
    // or is being written.
    bool Settled(uint64_t mark) {
        std::lock_guard lock(_mutex);
        return SettledLocked(mark);
    }
    // Waits (at most `limit`) until every write up to `mark` has been made; true when it was.
    bool WaitSettled(uint64_t mark, std::chrono::milliseconds limit) {
        std::unique_lock lock(_mutex);
        return _idle.wait_for(lock, limit, [&] { return SettledLocked(mark); });
    }
    bool Pending(const std::string& path) {
        std::lock_guard lock(_mutex);
        auto it = _pending.find(path);
        return it != _pending.end() && it->second > 0;
    }
    // The signature the file got from our last write (valid once nothing is pending).
    FileSignature WrittenSignature(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _written[path];
    }
    void Stop() {
        Flush();
        {
            std::lock_guard lock(_mutex);
            _stop = true;
            _wake.notify_one();
        }
        if (_thread.joinable()) _thread.join();
        std::lock_guard lock(_mutex);
        _stop = false;
    }
    std::vector<std::string> TakeErrors() {
        std::lock_guard lock(_mutex);
        return std::exchange(_errors, {});
    }

private:
    bool SettledLocked(uint64_t mark) const {
        if (_busy && _busyMark <= mark) return false;
        for (const Job& job : _queue)
            if (job.mark <= mark) return false;
        return true;
    }
    struct Job {
        std::string path, contents;
        uint64_t mark = 0;  // of the newest version this job writes
    };
    void Run() {
        t_onWriterThread = true;
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_queue.empty() && _stop) return;
            Job job = std::move(_queue.front());
            _queue.pop_front();
            _busy = true;
            _busyMark = job.mark;
            lock.unlock();
            std::string error;
            bool ok = AtomicFile::Write(job.path, job.contents, &error);
            FileSignature sig = SignatureOf(job.path);
            lock.lock();
            _busy = false;
            if (--_pending[job.path] <= 0) _pending.erase(job.path);
            _written[job.path] = sig;
            g_writesInFlight.fetch_sub(1);
            if (!ok) {
                _failedSinceFlush = true;
                _errors.push_back(error);
            }
            if (_queue.empty()) _idle.notify_all();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _queue;
    std::map<std::string, int> _pending;
    std::map<std::string, FileSignature> _written;
    std::vector<std::string> _errors;
    std::thread _thread;
    bool _busy = false, _stop = false, _failedSinceFlush = false;
    uint64_t _lastMark = 0, _busyMark = 0;
};

struct StoreState {
    std::map<std::string, Doc> docs;
    bool background = false;
    bool waitForDisk = false;
    int batchDepth = 0;
    std::set<std::string> dirty;  // files changed inside the open batch
    bool failureNoticePending = false, failureNoticeGiven = false;
    BackgroundWriter writer;
};

StoreState& State() {
    static Immortal<StoreState> state;
    static const bool registered = [] {
        Shutdown::AddTeardown("save store", [] { state->writer.Stop(); });
        return true;
    }();
    (void)registered;
    return *state;
}

SaveResult Fail(SaveStatus s, std::string message) { return {s, std::move(message)}; }

void NoteWriteFailure(const std::string& error) {
    StoreState& st = State();
    Log::Error("Save store: " + error + ".");
    if (!st.failureNoticeGiven) st.failureNoticePending = true;
}

// Reports, once each, writes of the background writer that failed.
void CollectWriterErrors() {
    for (auto& e : State().writer.TakeErrors()) NoteWriteFailure(e);
}

// (Re)reads the file into `doc`. A corrupt or foreign file is moved aside, with one warning,
// and the store starts empty, as if there had been no file.
void LoadDoc(const std::string& path, Doc& doc) {
    doc = Doc{.cleaned = doc.cleaned};
    doc.loaded = true;
    if (!doc.cleaned) {
        doc.cleaned = true;
        AtomicFile::RemoveStaleTemporaries(path);
    }
    doc.signature = SignatureOf(path);
    std::string text, error;
    bool missing = false, foreign = false;
    if (!AtomicFile::Read(path, text, &missing, &error, &foreign)) {
        if (missing) return;
        if (!foreign) {
            doc.exists = doc.unreadable = true;
            doc.unreadableWhy = "Save file " + error + ".";
            Log::Error(doc.unreadableWhy);
            return;
        }
    }
    std::string why = foreign ? error : "";
    if (!foreign && SaveFile::Parse(text, Format, doc.entries, why)) {
        doc.exists = true;
        return;
    }
    doc.entries = Json::object();
    std::string moved = AtomicFile::MoveAside(path, foreign ? "foreign" : "corrupt");
    if (moved.empty()) {
        doc.exists = doc.unreadable = true;
        doc.unreadableWhy = "Save file \"" + path + "\" is unusable (" + why + ") and could not be moved aside.";
        Log::Error(doc.unreadableWhy);
        return;
    }
    Log::Warning("Save file \"" + path + "\" is unusable (" + why + "); moved it to \"" + moved +
                 "\" and started with an empty save store.");
    doc.movedAside = "Save file \"" + path + "\" was unusable (" + why + ") and was moved to \"" + moved + "\".";
    doc.emptyAfterMove = true;
    doc.signature = SignatureOf(path);
}

// The memory copy of `path`, read again when someone else changed the file meanwhile.
Doc& DocOf(const std::string& path) {
    StoreState& st = State();
    CollectWriterErrors();
    Doc& doc = st.docs[path];
    if (!doc.loaded) {
        LoadDoc(path, doc);
        return doc;
    }
    if (st.dirty.count(path) || st.writer.Pending(path)) return doc;  // ours, on its way
    FileSignature now = SignatureOf(path);
    FileSignature known = doc.signature;
    if (st.background) {
        FileSignature written = st.writer.WrittenSignature(path);
        if (written.present || !now.present) known = written.present ? written : known;
    }
    if (!(now == known)) LoadDoc(path, doc);
    return doc;
}

SaveResult Status(const std::string& path, Doc& doc) {
    if (path.empty()) return Fail(SaveStatus::Failed, "there is no data folder to keep saves in");
    SaveResult r;
    if (!doc.movedAside.empty()) r = Fail(SaveStatus::Failed, std::exchange(doc.movedAside, {}));
    else if (doc.unreadable) r = Fail(SaveStatus::Failed, doc.unreadableWhy);
    else if (!doc.exists) r = Fail(SaveStatus::FileNotFound, "Save file \"" + path + "\" does not exist.");
    r.reported = doc.emptyAfterMove && !r.Ok();
    return r;
}

// Sends the memory copy of `path` to the disk: at once, or through the background writer.
bool WriteOut(const std::string& path, Doc& doc) {
    StoreState& st = State();
    std::error_code ec;
    if (!AtomicFile::InHeldFolder(path)) fs::create_directories(fs::path(path).parent_path(), ec);
    std::string text = SaveFile::Serialize(doc.entries, Format);
    doc.exists = true;
    if (st.background) {
        st.writer.Enqueue(path, std::move(text));
        return true;
    }
    std::string error;
    bool ok = AtomicFile::Write(path, text, &error);
    doc.signature = SignatureOf(path);
    if (!ok) NoteWriteFailure(error);
    return ok;
}

// After a change to `doc`: written now, or when the open batch closes.
bool Changed(const std::string& path, Doc& doc) {
    StoreState& st = State();
    doc.movedAside.clear();  // the store holds data again: nothing to tell the next reader
    doc.emptyAfterMove = false;
    if (st.batchDepth > 0) {
        st.dirty.insert(path);
        doc.exists = true;
        return true;
    }
    return WriteOut(path, doc);
}

// The document for a change; null (logged) when the file exists but cannot be read safely.
Doc* ForWrite(const std::string& path, const std::string& what) {
    if (path.empty()) {
        Log::Error("Save store: nothing saved for \"" + what + "\": there is no data folder.");
        return nullptr;
    }
    Doc& doc = DocOf(path);
    if (doc.unreadable) {
        Log::Error("Nothing saved: " + doc.unreadableWhy);
        return nullptr;
    }
    return &doc;
}

// The place of the first number in `j` that is not finite ("" for `j` itself), if any: JSON
// has no such numbers, so it would be written as null and spoil the whole file.
bool FindNonFinite(const Json& j, std::string& where) {
    if (j.is_number_float()) return !std::isfinite(j.get<double>());
    if (j.is_object())
        for (auto& [k, v] : j.items())
            if (FindNonFinite(v, where)) {
                where = "." + k + where;
                return true;
            }
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            if (FindNonFinite(j[i], where)) {
                where = "[" + std::to_string(i) + "]" + where;
                return true;
            }
    return false;
}

bool RefuseNonFinite(const std::string& key, const Json& entry) {
    std::string where;
    if (!FindNonFinite(entry["value"], where)) return false;
    Log::Error("Save store: nothing saved for \"" + key +
               "\": " + (where.empty() ? "the value" : "field \"" + where.substr(1) + "\"") + " is not a finite number.");
    return true;
}

bool Put(const std::string& key, Json entry, const SaveSettings& settings) {
    if (RefuseNonFinite(key, entry)) return false;
    std::string path = SaveStore::FilePath(settings);
    Doc* doc = ForWrite(path, key);
    if (!doc) return false;
    doc->entries[key] = std::move(entry);
    return Changed(path, *doc);
}

// Keeps a copy of the file next to it, once per version read from the disk, before a change can lose what
// it holds that the game could not read.
void KeepCopyOnce(const std::string& path, const std::string& why) {
    Doc& doc = State().docs[path];
    if (doc.copyKept) return;
    doc.copyKept = true;
    std::string copy = AtomicFile::CopyAside(path, "unreadable-field");
    if (copy.empty()) Log::Warning("Save store: " + why + "; a copy of \"" + path + "\" could not be kept.");
    else Log::Warning("Save store: " + why + "; kept a copy of the file as \"" + copy + "\".");
}
// The stored entry of `key` with the expected type, or a failure naming both.
SaveResult Find(const std::string& key, const char* type, const SaveSettings& settings, Json& value) {
    std::string path = SaveStore::FilePath(settings);
    if (path.empty()) return Fail(SaveStatus::Failed, "there is no data folder to keep saves in");
    Doc& doc = DocOf(path);
    SaveResult r = Status(path, doc);
    if (!r.Ok()) return r;
    auto it = doc.entries.find(key);
    if (it == doc.entries.end()) {
        SaveResult missing = Fail(SaveStatus::KeyNotFound, "Key \"" + key + "\" was not found in \"" + path + "\".");
        missing.reported = doc.emptyAfterMove;
        return missing;
    }
    std::string stored = (*it)["type"].get<std::string>();
    bool compatible = stored == type || (std::string(type) == "float" && stored == "int");
    if (!compatible) {
        std::string message = "Key \"" + key + "\" in \"" + path + "\" holds a " + stored + ", not a " + type + ".";
        KeepCopyOnce(path, message);
        return Fail(SaveStatus::Failed, message);
    }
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

bool SaveStore::Save(const std::string& key, int value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("int", value), s);
}
bool SaveStore::Save(const std::string& key, float value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("float", static_cast<double>(value)), s);
}
bool SaveStore::Save(const std::string& key, double value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("float", value), s);
}
bool SaveStore::Save(const std::string& key, bool value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("bool", value), s);
}
bool SaveStore::Save(const std::string& key, const std::string& value, const SaveSettings& s) {
    return Put(key, SaveFile::Entry("string", value), s);
}
bool SaveStore::Save(const std::string& key, const char* value, const SaveSettings& s) {
    return Save(key, std::string(value), s);
}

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
    // A whole number stored as text is still that number (a coin balance of "500" is 500
    // coins): it is read with a warning, and the next save writes it as a number.
    opt.wholeNumbersFromText = true;
    opt.warning = [&](const std::string& m) { Log::Warning("Save store: key \"" + key + "\" in \"" + FilePath(s) + "\": " + m + "."); };
    JsonFieldReader reader(object, opt);
    visit(reader);
    // The fields that read well are kept; those that did not keep their defaults, and the file
    // is copied aside first, so the next save cannot lose the stored value for good.
    if (reader.ErrorCount() > 0) {
        std::string message = "Key \"" + key + "\" in \"" + FilePath(s) + "\" does not fit the record: " + firstError + ".";
        KeepCopyOnce(FilePath(s), message);
        SaveResult failed = Fail(SaveStatus::Failed, message);
        failed.partial = true;
        return failed;
    }
    return r;
}

void SaveStore::ReportLoadFailure(const SaveResult& r) { Log::Error("Save store: " + r.message); }

bool SaveStore::Exists(const std::string& key, const SaveSettings& s) {
    std::string path = FilePath(s);
    if (path.empty()) return false;
    Doc& doc = DocOf(path);
    return Status(path, doc).Ok() && doc.entries.contains(key);
}

bool SaveStore::FileExists(const SaveSettings& s) {
    std::string path = FilePath(s);
    return !path.empty() && DocOf(path).exists;
}

bool SaveStore::DeleteFile(const SaveSettings& s) {
    std::string path = FilePath(s), error;
    if (path.empty()) return true;
    StoreState& st = State();
    st.writer.Flush();  // a write still on its way must not bring the file back
    CollectWriterErrors();
    st.dirty.erase(path);
    Doc& doc = st.docs[path];
    bool removed = AtomicFile::Remove(path, &error);
    doc = Doc{.cleaned = doc.cleaned};
    doc.loaded = true;
    doc.signature = SignatureOf(path);
    if (removed) return true;
    Log::Error("Save store: " + error + ".");
    doc.loaded = false;  // read again next time: it is still there
    return false;
}

bool SaveStore::DeleteKey(const std::string& key, const SaveSettings& s) {
    std::string path = FilePath(s);
    if (path.empty()) return true;
    Doc& doc = DocOf(path);
    SaveResult r = Status(path, doc);
    if (r.status == SaveStatus::FileNotFound || (r.Ok() && !doc.entries.contains(key))) return true;
    if (!r.Ok()) {
        Log::Error("Save store: cannot delete \"" + key + "\": " + r.message);
        return false;
    }
    doc.entries.erase(key);
    return Changed(path, doc);
}

int SaveStore::WritesInFlight() { return g_writesInFlight.load(); }
bool SaveStore::OnWriterThread() { return t_onWriterThread; }

void SaveStore::SetBackgroundWrites(bool on) {
    StoreState& st = State();
    if (!on && st.background) Flush();
    st.background = on;
}

bool SaveStore::BackgroundWrites() { return State().background; }

bool SaveStore::Flush() {
    StoreState& st = State();
    bool ok = st.writer.Flush();
    CollectWriterErrors();
    // Our own writes changed the files: remember how they look now.
    for (auto& [path, doc] : st.docs)
        if (doc.loaded && !st.dirty.count(path)) doc.signature = SignatureOf(path);
    return ok;
}

SaveStore::WriteMark SaveStore::Mark() { return State().writer.LastMark(); }

bool SaveStore::OnDisk(WriteMark mark) {
    StoreState& st = State();
    // A bounded wait: a disk that stalls for longer is reported as not there yet, as without it.
    if (st.waitForDisk) return st.writer.WaitSettled(mark, std::chrono::seconds(2));
    return st.writer.Settled(mark);
}

void SaveStore::SetWaitForDisk(bool on) { State().waitForDisk = on; }

bool SaveStore::TakeFailureNotice() {
    StoreState& st = State();
    CollectWriterErrors();
    if (!st.failureNoticePending) return false;
    st.failureNoticePending = false;
    st.failureNoticeGiven = true;
    return true;
}

void SaveStore::KeepCopyAside(const std::string& why, const SaveSettings& s) {
    std::string path = FilePath(s);
    if (path.empty()) return;
    Flush();  // the copy holds what the file holds now
    KeepCopyOnce(path, why);
}

void SaveStore::ForgetCache() {
    StoreState& st = State();
    st.writer.Flush();
    CollectWriterErrors();
    st.docs.clear();
    st.dirty.clear();
}

// ---- batches -----------------------------------------------------------------------------

SaveBatch::SaveBatch() { ++State().batchDepth; }

SaveBatch::~SaveBatch() { Close(); }

bool SaveBatch::Close() {
    if (_closed) return true;
    _closed = true;
    StoreState& st = State();
    if (--st.batchDepth > 0) return true;
    bool ok = true;
    std::set<std::string> dirty = std::exchange(st.dirty, {});
    for (const std::string& path : dirty) {
        auto it = st.docs.find(path);
        if (it != st.docs.end()) ok = WriteOut(path, it->second) && ok;
    }
    return ok;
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
void SaveWriter::Write(const std::string& key, const std::string& value) {
    _impl->pending[key] = SaveFile::Entry("string", value);
}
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
    for (auto& [key, entry] : _impl->pending.items())
        if (RefuseNonFinite(key, entry)) {
            _impl->pending = Json::object();
            return false;
        }
    Doc* doc = ForWrite(path, "commit");
    if (!doc) return false;
    for (auto& [key, entry] : _impl->pending.items()) doc->entries[key] = entry;
    _impl->pending = Json::object();
    return Changed(path, *doc);
}

}  // namespace Engine
