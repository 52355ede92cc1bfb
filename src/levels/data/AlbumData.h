#pragma once
// The album's pages, "Album/Album": one page per place the levels stand in (the sushi counter,
// the tatami room...), each listing its levels and the kinds of item laid out in them. A kind
// eaten in one of a page's levels fills that page's entry; a full page pays its `reward` once.
// Shared and read-only once loaded.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Data {

struct AlbumPage {
    std::string place;             // "counter", "tatami", ...: the page's key and the name of its title
    std::vector<int> levels;       // content levels that stand in this place
    std::vector<std::string> items;  // item names, as the pack names them ("Maki")
    int reward = 0;                // coins for the full page
    void VisitFields(Engine::FieldVisitor& v);
    bool Has(const std::string& item) const;
};

class AlbumData : public Engine::DataAsset {
public:
    static constexpr const char* Path = "Album/Album";
    static constexpr int MaxReward = 10000;  // coins for one page

    // Item folder of the pictures ("Icons/<pack>/<item>").
    const std::string& Pack() const { return pack; }
    const std::vector<AlbumPage>& Pages() const { return pages; }
    // The page of a content level, or null when no page lists it.
    const AlbumPage* PageOfLevel(int level) const;
    const AlbumPage* PageOfPlace(const std::string& place) const;
    int EntryCount() const;

    // The loaded album, or null (logged once by the resource store) when it cannot be loaded.
    static std::shared_ptr<const AlbumData> Load();

    void VisitFields(Engine::FieldVisitor& v) override;
    int Validate(const std::string& label) override;

    // Authored (public so that tests can build albums in code).
    std::string pack = "Sushi";
    std::vector<AlbumPage> pages;
};

}  // namespace Data
