/*
 * Keeps the collection of items eaten for the first time, one page per place, in a save record of
 * found, fresh and paid lists. SetLevel picks the page for an attempt and snapshots what is
 * already found; Eaten then queues new entries in memory. SavePending, called when a level ends or
 * a page is claimed, merges that queue into the stored record. The attempt is one shared object,
 * so SetLevel has to run before Eaten can count anything. Reads of the record go through
 * LoadStored, which cleans the lists before they are used.
 */
#include "levels/album/Album.h"

#include <algorithm>
#include <unordered_set>

#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"

namespace Gameplay {

namespace {
// The attempt being played: its page, what the record held when it began and what was eaten
// since that is new to the page.
struct AlbumAttempt {
    // Held for as long as page is in use, since page was obtained from it.
    std::shared_ptr<const Data::AlbumData> album;
    const Data::AlbumPage* page = nullptr;
    std::unordered_set<std::string> known;
    std::vector<std::string> pending;
    int added = 0;  // written since TakeAdded
};
AlbumAttempt& CurrentAttempt() {
    static AlbumAttempt attempt;
    return attempt;
}

bool ListHas(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

void WarnAlbum(const std::string& what) {
    Engine::Log::Warning(std::string("Saved \"") + Album::SaveKey + "\": " + what);
}

// Entries that cannot be entries (empty, no place or no item), and repeats, are left out.
std::vector<std::string> CheckedList(const std::vector<std::string>& list, const char* field, bool entries) {
    std::vector<std::string> kept;
    for (const std::string& s : list) {
        const size_t slash = s.find('/');
        // Only the first slash is looked at, and it needs text on both sides: "a/b" has it at 1
        // and 2 < 3 passes, while "a/" fails on 2 < 2 and "/b" fails on position 0.
        const bool shaped = entries ? (slash != std::string::npos && slash > 0 && slash + 1 < s.size()) : !s.empty();
        if (!shaped) {
            WarnAlbum(std::string(field) + " holds \"" + s + "\", which is no " + (entries ? "entry" : "place") + "; left out.");
            continue;
        }
        if (!ListHas(kept, s)) kept.push_back(s);
    }
    return kept;
}
}  // namespace

void AlbumRecord::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "found", found);
    Engine::Field(v, "fresh", fresh);
    Engine::Field(v, "paid", paid);
}

bool AlbumRecord::Has(const std::string& entry) const { return ListHas(found, entry); }
bool AlbumRecord::IsFresh(const std::string& entry) const { return ListHas(fresh, entry); }
bool AlbumRecord::Paid(const std::string& place) const { return ListHas(paid, place); }

int AlbumRecord::FoundOn(const Data::AlbumPage& page) const {
    int n = 0;
    // Has adds 0 or 1, so an item listed twice on a page would count twice.
    for (const std::string& item : page.items) n += Has(Album::Entry(page.place, item));
    return n;
}

std::string Album::Entry(const std::string& place, const std::string& item) { return place + "/" + item; }

// Bites of the previous attempt that were not saved are dropped here. Level 0 leaves page null,
// which makes Eaten ignore everything. The added count is not reset, so it carries over until
// TakeAdded reads it.
void Album::SetLevel(int level) {
    AlbumAttempt& a = CurrentAttempt();
    a.pending.clear();
    a.known.clear();
    a.page = nullptr;
    if (level <= 0) return;
    a.album = Data::AlbumData::Load();  // the resource store keeps it loaded
    if (!a.album) return;  // the resource store has named the missing file
    a.page = a.album->PageOfLevel(level);
    if (!a.page) return;
    const AlbumRecord record = LoadStored();
    a.known.insert(record.found.begin(), record.found.end());
}

void Album::Eaten(const std::string& item) {
    AlbumAttempt& a = CurrentAttempt();
    if (!a.page || !a.page->Has(item)) return;
    std::string entry = Entry(a.page->place, item);
    // The first test covers what was found before or already saved, the second what this attempt
    // has queued, so an entry is queued once however often the item is eaten.
    if (a.known.count(entry) || ListHas(a.pending, entry)) return;
    a.pending.push_back(std::move(entry));
}

int Album::PendingCount() { return static_cast<int>(CurrentAttempt().pending.size()); }

AlbumRecord Album::LoadStored() {
    AlbumRecord record;
    const Engine::SaveResult r = Engine::SaveStore::LoadInto(SaveKey, record);
    if (r.status == Engine::SaveStatus::Failed && !r.reported) {
        if (r.partial) WarnAlbum("cannot be read whole (" + r.message + "); the entries that could be read are kept.");
        else WarnAlbum("cannot be read (" + r.message + "); the album starts empty, the old file is kept aside.");
    }
    // A save that simply does not exist gives an empty record without a warning. A partial read
    // goes on to the cleaning below.
    if (!r.Ok() && !r.partial) {
        if (r.status == Engine::SaveStatus::Failed) Engine::SaveStore::KeepCopyAside(std::string("\"") + SaveKey + "\" unreadable");
        return {};
    }
    record.found = CheckedList(record.found, "found", true);
    record.paid = CheckedList(record.paid, "paid", false);
    std::vector<std::string> fresh;
    // Runs after found has been cleaned, because Has searches that list.
    for (const std::string& entry : CheckedList(record.fresh, "fresh", true))
        if (record.Has(entry)) fresh.push_back(entry);  // a fresh entry that was never found is no entry
    record.fresh = std::move(fresh);
    return record;
}

// The stored record with the unsaved bites merged in, both as found and as fresh; nothing is
// written.
AlbumRecord Album::Load() {
    AlbumRecord record = LoadStored();
    for (const std::string& entry : CurrentAttempt().pending) {
        if (record.Has(entry)) continue;
        record.found.push_back(entry);
        record.fresh.push_back(entry);
    }
    return record;
}

int Album::SavePending() {
    AlbumAttempt& a = CurrentAttempt();
    if (a.pending.empty()) return 0;
    // Counted on the cleaned list, so the difference is exactly what the queue adds: 12 stored and
    // 3 queued, one of them stored already, gives 14 - 12 = 2.
    const size_t before = LoadStored().found.size();
    const AlbumRecord record = Load();
    const int added = static_cast<int>(record.found.size() - before);
    if (added > 0) Engine::SaveStore::Save(SaveKey, record);
    // Moved to known even when nothing was added, so eating the same items again in this attempt
    // does not queue them.
    a.known.insert(a.pending.begin(), a.pending.end());
    a.pending.clear();
    a.added += added;
    return added;
}

int Album::TakeAdded() {
    const int added = CurrentAttempt().added;
    CurrentAttempt().added = 0;
    return added;
}

// Works on the stored record alone: bites still queued become fresh when they are saved later.
void Album::MarkSeen() {
    AlbumRecord record = LoadStored();
    if (record.fresh.empty()) return;
    record.fresh.clear();
    Engine::SaveStore::Save(SaveKey, record);
}

int Album::ClaimPage(const Data::AlbumPage& page) {
    using Scripts::Core::ServiceLocator;
    using Scripts::Core::Saves::CurrencySaveManager;
    {
        Engine::SaveBatch batch;  // the coins and the page's payment (and any bite not yet written): one write
        // Comes before the read below, which does not include the queue, so items just eaten count
        // towards completing the page.
        SavePending();
        AlbumRecord record = LoadStored();
        if (page.place.empty() || !record.Complete(page) || record.Paid(page.place)) return 0;
        // Checked before the page is marked paid, so a page that could not be paid stays
        // claimable.
        if (!ServiceLocator::IsRegistered<CurrencySaveManager>()) {
            Engine::Log::Error("Album: no CurrencySaveManager registered; the page \"" + page.place + "\" is not paid.");
            return 0;
        }
        ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().AdjustMoney(page.reward, false);
        record.paid.push_back(page.place);
        Engine::SaveStore::Save(SaveKey, record);
    }
    Engine::Analytics::Design("AlbumPage", {{"Place", page.place}, {"Coins", page.reward}});
    return page.reward;
}

}  // namespace Gameplay
