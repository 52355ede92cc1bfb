#pragma once
// The album, opened from the main screen: one page a place, a cell for every kind of item laid
// out there (its picture once eaten there, a shadow with "?" until then), what is left to find
// on the page and in all, and the page's coins: claimed once the page is full, shown only once
// they are on the disk. Kinds found since the album was last opened flash once and wear NEW.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/panels/Panel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "levels/album/Album.h"
#include "levels/data/AlbumData.h"

namespace Panels {

// A swipe across the card turns the page too (left: the next one), as in a real album.
class AlbumPanel : public Scripts::UI::Core::Panels::Panel, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::GameObject>> cells;  // "Face", "Icon", "Mystery", "NewBadge", "Glow", "Flash"
    std::vector<Engine::Ref<Engine::GameObject>> dots;   // one a page
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Label> pageTitle;
    Engine::Ref<Engine::Label> pageLeft;
    Engine::Ref<Engine::Label> totalText;
    Engine::Ref<Engine::RectTransform> totalFill;  // its width is the share found
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<Engine::Label> claimAmount;
    Engine::Ref<Engine::GameObject> rewardHint;  // the coins a full page pays, while it is not
    Engine::Ref<Engine::Label> hintAmount;
    Engine::Ref<Engine::GameObject> pageDone;
    Engine::Ref<Engine::Label> pageDoneText;
    Engine::Ref<Engine::GameObject> confetti;
    Engine::Ref<Engine::Button> closeButton;
    std::shared_ptr<Engine::AudioClip> coinSound;         // as the page's coins are paid
    std::shared_ptr<Engine::AudioClip> celebrationSound;  // with the confetti
    std::shared_ptr<Engine::AudioClip> flashSound;        // as new kinds flash
    int columns = 3;          // cells a row; a short last row is centred
    float cellPitch = 256.0f;  // UI units from one cell's centre to the next, across and down
    float firstRowY = 280.0f;  // the first row's centre in the card
    float dotSpacing = 44.0f;  // UI units between page dots
    float swipeShare = 0.12f;  // a swipe this share of the screen's width turns the page

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    int Page() const { return _page; }
    int PageCount() const;
    void ShowPage(int page);
    void NextPage() { ShowPage(_page + 1); }
    void PrevPage() { ShowPage(_page - 1); }
    // The CLAIM button: pays the shown page once it is full.
    void ClaimShownPage();
    // What the last claim here paid, once it was on the disk (0 before).
    int ClaimedCoins() const { return _claimedShown; }
    // Kinds that have flashed since the album opened.
    int Flashed() const { return _flashed; }

private:
    void CloseFromButton() { Close(); }
    void ShowCell(Engine::GameObject* cell, const Data::AlbumPage& page, size_t index, int& flashes);
    void ShowTotal();
    void ShowReward(const Data::AlbumPage& page);
    void ShowDots();
    Engine::Routine ConfirmClaimOnceSaved(Engine::SaveStore::WriteMark mark, int coins);
    void ConfirmClaim(int coins);
    std::shared_ptr<Engine::Sprite> Icon(const std::string& item);
    int FirstPageToShow() const;

    std::shared_ptr<const Data::AlbumData> _album;
    Gameplay::AlbumRecord _record;
    std::set<std::string> _news;      // found since the album was last opened: NEW on them
    std::set<std::string> _toFlash;   // of those, the ones that have not flashed yet
    std::map<std::string, std::shared_ptr<Engine::Sprite>> _icons;  // by item; null: no picture
    int _page = 0;
    int _claimedShown = 0;
    int _flashed = 0;
    bool _claiming = false;
    bool _shownOnce = false;  // a page was shown since the album opened
    bool _turning = false;    // the page shown now replaced another
};

}  // namespace Panels
