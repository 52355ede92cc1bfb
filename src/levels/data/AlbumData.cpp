/*
 * Finds the album page that belongs to a level or a place, and prunes authored pages so that such
 * a lookup has one answer. Validate leaves each place on one page and each level on one page,
 * which is why the lookups can stop at the first match. The page pointers they return point into
 * `pages`, so they must not be kept across Validate, which replaces that vector, nor outlive the
 * album.
 */
#include "levels/data/AlbumData.h"

#include <algorithm>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace Data {

void AlbumPage::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "place", place);
    Engine::Field(v, "levels", levels);
    Engine::Field(v, "items", items);
    Engine::FieldInRange(v, "reward", reward, 0, AlbumData::MaxReward);
}

bool AlbumPage::Has(const std::string& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }

void AlbumData::VisitFields(Engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Engine::Field(v, "pack", pack);
    Engine::Field(v, "pages", pages);
}

const AlbumPage* AlbumData::PageOfLevel(int level) const {
    for (const AlbumPage& page : pages)
        if (std::find(page.levels.begin(), page.levels.end(), level) != page.levels.end()) return &page;
    return nullptr;
}

const AlbumPage* AlbumData::PageOfPlace(const std::string& place) const {
    for (const AlbumPage& page : pages)
        if (page.place == place) return &page;
    return nullptr;
}

// Counts per page: an item listed on two pages counts twice, as it is a separate entry in each
// place.
int AlbumData::EntryCount() const {
    int n = 0;
    for (const AlbumPage& page : pages) n += static_cast<int>(page.items.size());
    return n;
}

std::shared_ptr<const AlbumData> AlbumData::Load() { return Engine::Resources::Load<AlbumData>(Path); }

// A page without a name, a second page of one place, an item named twice on a page or a level
// on two pages would make the album count wrong: each is one error naming the file, and left out.
int AlbumData::Validate(const std::string& label) {
    int problems = 0;
    auto problem = [&](const std::string& field, const std::string& why) {
        Engine::Log::Error("Album \"" + label + "\": " + field + " " + why + ".");
        ++problems;
    };
    std::vector<AlbumPage> kept;
    std::set<std::string> places;
    std::set<int> levelsSeen;
    for (size_t i = 0; i < pages.size(); ++i) {
        AlbumPage page = pages[i];
        const std::string field = "pages[" + std::to_string(i) + "]";
        // The insert stands last so that a refused name is never recorded as seen. A '/' is
        // refused because stored entries are written "<place>/<item>".
        if (page.place.empty() || page.place.find('/') != std::string::npos || !places.insert(page.place).second) {
            problem(field, page.place.empty() ? "names no place; left out" : "place \"" + page.place + "\" cannot be a page; left out");
            continue;
        }
        std::vector<std::string> items;
        for (const std::string& item : page.items) {
            if (item.empty() || std::find(items.begin(), items.end(), item) != items.end()) {
                problem(field + ".items", "holds \"" + item + "\" twice or empty; kept once");
                continue;
            }
            items.push_back(item);
        }
        page.items = std::move(items);
        std::vector<int> levels;
        for (int level : page.levels) {
            // The set spans all pages, so the earlier page wins: with levels {1, 2} and then {2,
            // 3}, the second page keeps only {3} and one problem is counted. A page left out above
            // never claims its levels.
            if (!levelsSeen.insert(level).second) {
                problem(field + ".levels", "names level " + std::to_string(level) + ", which another page holds; left out");
                continue;
            }
            levels.push_back(level);
        }
        page.levels = std::move(levels);
        kept.push_back(std::move(page));
    }
    pages = std::move(kept);
    return problems;
}

}  // namespace Data

SLURP_DATA_ASSET(Data::AlbumData, "AlbumData");
