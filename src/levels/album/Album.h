#pragma once
// The album of everything eaten: every kind of item eaten in a place (a page of the album, see
// AlbumData) is an entry "<place>/<item>" ("counter/Maki"). Bites are collected in memory and
// written once, with the attempt's end (the completion's batch, a loss, or the app leaving).
//
// Stored in the save store under "album" = {"found": entries in the order found,
// "fresh": entries found since the album was last opened (they flash once),
// "paid": places whose full page has paid its coins}. A stored value that cannot be read is
// logged with the key, the file is copied aside, and what could be read is kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "levels/data/AlbumData.h"

namespace Gameplay {

struct AlbumRecord {
    std::vector<std::string> found;
    std::vector<std::string> fresh;
    std::vector<std::string> paid;
    void VisitFields(Engine::FieldVisitor& v);

    bool Has(const std::string& entry) const;
    bool IsFresh(const std::string& entry) const;
    bool Paid(const std::string& place) const;
    int FoundOn(const Data::AlbumPage& page) const;  // entries of the page found
    bool Complete(const Data::AlbumPage& page) const { return FoundOn(page) == static_cast<int>(page.items.size()); }
};

class Album {
public:
    static constexpr const char* SaveKey = "album";
    static std::string Entry(const std::string& place, const std::string& item);  // "place/item"

    // The content level being played (0: none, e.g. a level built for a test): what is eaten
    // from now on fills that level's page. Forgets bites not yet written.
    static void SetLevel(int level);
    // A bite of an item named `item` (the pack's name): remembered when it is new to the page.
    static void Eaten(const std::string& item);
    static int PendingCount();

    // Writes what was found since the last write: one write (into the caller's batch when one
    // is open), none when nothing new was found. Returns the entries added.
    static int SavePending();
    // Entries written since the last call (the bot's result line).
    static int TakeAdded();

    // The stored record, checked, with the bites not yet written.
    static AlbumRecord Load();
    // The album was looked at: its entries stop flashing (one write, when any did).
    static void MarkSeen();
    // Pays a full page's coins once: the coins and the record of the payment go out in one
    // write. Returns the coins paid; 0 when the page is not full, already paid or no wallet.
    static int ClaimPage(const Data::AlbumPage& page);

private:
    static AlbumRecord LoadStored();
};

}  // namespace Gameplay
