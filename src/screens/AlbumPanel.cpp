/*
 * Draws the album card from two copies taken at each opening: the album data, which lists what the
 * pages hold and pay, and the player's record of what is found and paid. OnEnable picks a page and
 * hands it to ShowPage, which page turns and the repaint after a claim also go through; it redraws
 * cells, total, reward, dots and arrows. A claim pays first, waits for the save to reach the disk,
 * then reloads the record and repaints. The screen follows the copy and not the save, so whatever
 * changes the save has to reload the copy before it shows.
 */
#include "screens/AlbumPanel.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/text/Strings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "screens/MainPanel.h"

namespace Panels {

SLURP_COMPONENT(AlbumPanel, "AlbumPanel");

using Gameplay::Album;

namespace {
// A kind not yet found: its picture as a flat shadow on the cell (the tint darkens every
// colour of the picture to nearly black, the alpha makes it soft).
const Engine::Color AlbumSilhouette(0.12f, 0.08f, 0.05f, 0.2f);
const Engine::Color AlbumFoundFace(1.0f, 1.0f, 1.0f, 1.0f);
const Engine::Color AlbumMissingFace(0.94f, 0.9f, 0.83f, 1.0f);
const Engine::Color AlbumDotIdle(0.85f, 0.8f, 0.72f, 1.0f);
const Engine::Color AlbumDotShown(1.0f, 0.6f, 0.18f, 1.0f);
const Engine::Color AlbumDotFull(1.0f, 0.82f, 0.25f, 1.0f);
const Engine::Color AlbumDotNews(1.0f, 0.36f, 0.54f, 1.0f);
constexpr float AlbumArrowOffAlpha = 0.35f;

// Null for a null parent as well as for a missing child, so callers need only test the result.
Engine::GameObject* AlbumChild(Engine::GameObject* parent, const char* name) {
    Engine::Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}
// Null if either the child or its component is absent: a cell authored without some part is drawn
// without it.
template <class T>
T* AlbumChildPart(Engine::GameObject* parent, const char* name) {
    Engine::GameObject* child = AlbumChild(parent, name);
    return child ? child->GetComponent<T>() : nullptr;
}

void PlayAlbumSound(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip && Scripts::Core::AudioManager::I()) Scripts::Core::AudioManager::I()->Play2DSound(clip);
}

// At the first and last page the arrow stays in its place, faded and locked, so the card's layout
// does not shift.
void SetPageArrow(Engine::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    if (auto* group = button->GetComponent<Engine::CanvasGroup>()) group->SetAlpha(usable ? 1.0f : AlbumArrowOffAlpha);
}
}  // namespace

// Of this class only the authored fields are visited; the running state is built up again by
// OnEnable and ShowPage.
void AlbumPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "cells", cells);
    Engine::Field(v, "dots", dots);
    Engine::Field(v, "prevButton", prevButton);
    Engine::Field(v, "nextButton", nextButton);
    Engine::Field(v, "pageTitle", pageTitle);
    Engine::Field(v, "pageLeft", pageLeft);
    Engine::Field(v, "totalText", totalText);
    Engine::Field(v, "totalFill", totalFill);
    Engine::Field(v, "claimButton", claimButton);
    Engine::Field(v, "claimAmount", claimAmount);
    Engine::Field(v, "rewardHint", rewardHint);
    Engine::Field(v, "hintAmount", hintAmount);
    Engine::Field(v, "pageDone", pageDone);
    Engine::Field(v, "pageDoneText", pageDoneText);
    Engine::Field(v, "confetti", confetti);
    Engine::Field(v, "closeButton", closeButton);
    Engine::Field(v, "coinSound", coinSound);
    Engine::Field(v, "celebrationSound", celebrationSound);
    Engine::Field(v, "flashSound", flashSound);
    Engine::Field(v, "columns", columns);
    Engine::Field(v, "cellPitch", cellPitch);
    Engine::Field(v, "firstRowY", firstRowY);
    Engine::Field(v, "dotSpacing", dotSpacing);
    Engine::Field(v, "swipeShare", swipeShare);
}

void AlbumPanel::OnEnable() {
    Panel::OnEnable();
    // Taking the handler off before adding it keeps one listener a button even if this runs twice
    // in a row; with two, one tap would turn two pages.
    auto listen = [this](Engine::Ref<Engine::Button>& button, void (AlbumPanel::*handler)()) {
        if (!button) return;
        button->onClick.RemoveListener(this, handler);
        button->onClick.AddListener(this, handler);
    };
    listen(closeButton, &AlbumPanel::CloseFromButton);
    listen(prevButton, &AlbumPanel::PrevPage);
    listen(nextButton, &AlbumPanel::NextPage);
    listen(claimButton, &AlbumPanel::ClaimShownPage);
    _album = Data::AlbumData::Load();
    _record = Album::Load();
    // The fresh entries are copied out before MarkSeen below; read after it, they could already be
    // gone and nothing would flash.
    _news = std::set<std::string>(_record.fresh.begin(), _record.fresh.end());
    // Both sets start equal. This one shrinks as cells flash, while _news stays whole so that the
    // NEW badges last until the album closes.
    _toFlash = _news;
    _flashed = 0;
    _claimedShown = 0;
    // A claim still waiting when the panel last closed could have left this set, and
    // ClaimShownPage would then refuse every later claim.
    _claiming = false;
    // _page still holds the page of the last opening, so without this the first page shown could
    // pass for a turned one.
    _shownOnce = false;
    // They flash now, once: the next opening shows them as found like the others.
    Album::MarkSeen();
    if (confetti) confetti->SetActive(false);
    // Last, because both the choice of page and the drawing read the record and the news set up
    // above.
    ShowPage(FirstPageToShow());
}

void AlbumPanel::OnDisable() {
    Panel::OnDisable();
    // Each handler is taken off each button, which spares matching the pairs made in OnEnable.
    for (auto* button : {closeButton.Get(), prevButton.Get(), nextButton.Get(), claimButton.Get()}) {
        if (!button) continue;
        button->onClick.RemoveListener(this, &AlbumPanel::CloseFromButton);
        button->onClick.RemoveListener(this, &AlbumPanel::PrevPage);
        button->onClick.RemoveListener(this, &AlbumPanel::NextPage);
        button->onClick.RemoveListener(this, &AlbumPanel::ClaimShownPage);
    }
    // Marking finds as seen and claiming coins may have changed what the main screen tells about
    // the album.
    if (auto* main = Engine::FindObjectOfType<MainPanel>()) main->RefreshAlbum();
}

// Nothing follows the finger: the drag is only marked as used, and OnEndDrag decides whether it
// was a page turn.
void AlbumPanel::OnDrag(Engine::PointerEventData& e) { e.Use(); }

void AlbumPanel::OnEndDrag(Engine::PointerEventData& e) {
    e.Use();
    // Measured from press to release, so a drag out and back counts as no movement. With a screen
    // 1000 wide and a share of 0.12, dx = -150 with dy = 90 turns to the next page (150 is over
    // both 120 and 1.5 * 90 = 135); with dy = 110 it would need 165 and is dropped.
    const float dx = e.position.x - e.pressPosition.x;
    const float dy = e.position.y - e.pressPosition.y;
    // Mostly sideways and far enough: a page turn; anything else is no gesture.
    if (std::abs(dx) < swipeShare * static_cast<float>(Engine::Screen::Width()) || std::abs(dx) < 1.5f * std::abs(dy)) return;
    if (dx < 0.0f) NextPage();
    else PrevPage();
}

int AlbumPanel::PageCount() const { return _album ? static_cast<int>(_album->Pages().size()) : 0; }

// The first page with news, or a full page still to pay; else the page of the level to play.
int AlbumPanel::FirstPageToShow() const {
    if (!_album) return 0;
    const auto& pages = _album->Pages();
    // News and unpaid coins rank equally: the earliest page with either one wins.
    for (size_t i = 0; i < pages.size(); ++i) {
        const Data::AlbumPage& page = pages[i];
        const bool news = std::any_of(page.items.begin(), page.items.end(),
                                      [&](const std::string& item) { return _news.count(Album::Entry(page.place, item)) > 0; });
        if (news || (_record.Complete(page) && !_record.Paid(page.place))) return static_cast<int>(i);
    }
    // The pointer is taken to lie inside this same pages vector; only then does the subtraction
    // give its index.
    if (const Data::AlbumPage* current = _album->PageOfLevel(MainPanel::CurrentLevel()))
        return static_cast<int>(current - pages.data());
    return 0;
}

void AlbumPanel::ShowPage(int page) {
    const int count = PageCount();
    // Covers both a missing album and one without pages. Going on would clamp to an upper bound of
    // -1 and let the helpers below reach through a null _album.
    if (count == 0) {
        if (pageTitle) pageTitle->SetKey("main.album");
        for (auto& cell : cells)
            if (cell) cell->SetActive(false);
        return;
    }
    const int before = _page;
    // Callers may ask for one page too far: with 8 pages, NextPage on the last asks for 8 and gets
    // 7 again.
    _page = std::clamp(page, 0, count - 1);
    // Showing the same page again, after a claim or a swipe past the end, is no turn, so its cells
    // do not settle in anew.
    _turning = _shownOnce && _page != before;
    _shownOnce = true;
    const Data::AlbumPage& shown = _album->Pages()[static_cast<size_t>(_page)];
    if (pageTitle) pageTitle->SetKeyOr("album.place." + shown.place, shown.place);
    const int left = static_cast<int>(shown.items.size()) - _record.FoundOn(shown);
    if (pageLeft) {
        if (left > 0) pageLeft->SetKey("album.left", {static_cast<long long>(left)});
        else pageLeft->SetKey("album.allFound");
    }
    // Passed by reference through the cells: each flashing one takes the next number for its
    // delay, and the total decides on the sound, played once however many flash.
    int flashes = 0;
    for (size_t i = 0; i < cells.size(); ++i) ShowCell(cells[i].Get(), shown, i, flashes);
    if (flashes > 0) PlayAlbumSound(flashSound);
    ShowTotal();
    ShowReward(shown);
    ShowDots();
    SetPageArrow(prevButton.Get(), _page > 0);
    SetPageArrow(nextButton.Get(), _page + 1 < count);
}

// Places and paints one cell, then picks its animation: a flash for a kind not yet flashed, a
// small settling after a page turn, otherwise none. Cells are reused from page to page, so each
// part is set both ways, on as well as off.
void AlbumPanel::ShowCell(Engine::GameObject* cell, const Data::AlbumPage& page, size_t index, int& flashes) {
    if (!cell) return;
    const bool used = index < page.items.size();
    cell->SetActive(used);
    if (!used) return;
    // Rows of three; a short last row is centred under the others.
    if (auto* rt = cell->GetComponent<Engine::RectTransform>()) {
        // At least one column, or the division below would be by zero.
        const size_t perRow = static_cast<size_t>(std::max(1, columns));
        const size_t row = index / perRow, col = index % perRow;
        // With 8 items in threes, index 7 is row 2, column 1, and its row holds min(3, 8 - 6) = 2
        // cells. At a pitch of 256, x is (1 - 0.5) * 256 = 128 and its neighbour's is -128; y is
        // 280 - 2 * 256 = -232.
        const size_t inRow = std::min(perRow, page.items.size() - row * perRow);
        const float x = (static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * cellPitch;
        rt->SetAnchoredPosition(Engine::Vector2(x, firstRowY - static_cast<float>(row) * cellPitch));
    }
    const std::string& item = page.items[index];
    // The key is made of place and item together, so the same item on another page is found, new
    // and flashed separately.
    const std::string entry = Album::Entry(page.place, item);
    const bool found = _record.Has(entry);
    const bool news = _news.count(entry) > 0;
    const std::shared_ptr<Engine::Sprite> sprite = Icon(item);
    if (auto* face = AlbumChildPart<Engine::Image>(cell, "Face")) face->SetColor(found ? AlbumFoundFace : AlbumMissingFace);
    if (auto* icon = AlbumChildPart<Engine::Image>(cell, "Icon")) {
        icon->gameObject()->SetActive(sprite != nullptr);
        if (sprite) icon->SetSprite(sprite);
        icon->SetColor(found ? Engine::Color(1, 1, 1, 1) : AlbumSilhouette);
    }
    // Without a picture a found kind still reads as found: no "?" on it.
    if (auto* mystery = AlbumChild(cell, "Mystery")) mystery->SetActive(!found);
    // The name only once found: until then the kind stays a mystery.
    if (auto* name = AlbumChildPart<Engine::Label>(cell, "Name")) {
        name->gameObject()->SetActive(found);
        name->SetKeyOr("album.item." + item, item);
    }
    if (auto* badge = AlbumChild(cell, "NewBadge")) badge->SetActive(news);
    if (auto* glow = AlbumChild(cell, "Glow")) glow->SetActive(news);
    auto* flash = AlbumChildPart<Engine::Image>(cell, "Flash");
    // A tween from the page shown before may still be running on this cell; it must end first or
    // it would fight the scale set below.
    Engine::DOKill(cell->transform(), true);
    if (flash) {
        Engine::Tweens::Kill(flash, true);
        // Cleared even when nothing flashes now, so a sheet cut off halfway does not stay white
        // over the next item.
        flash->SetAlpha(0.0f);
    }
    // erase tests and marks in one step: it returns 1 the first time a new kind is shown and 0
    // after that, so turning back to the page does not flash it again.
    if (!_toFlash.erase(entry)) {
        // A turned page's cells settle in, one after another.
        if (!_turning) return;
        // Set at once, although the tween waits: the cell stays small until its turn. Index 8
        // starts after 0.025 * 8 = 0.2 seconds.
        cell->transform()->SetLocalScale(Engine::Vector3(0.82f));
        Engine::DOScale(cell->transform(), 1.0f, 0.28f)
            .SetEase(Engine::Ease::OutBack)
            .SetDelay(0.025f * static_cast<float>(index))
            .SetUpdate(true);
        return;
    }
    // The flash: the cell pops in from small, a white sheet fades off it, one after another.
    const float delay = 0.2f + 0.07f * static_cast<float>(flashes++);
    // _flashed runs on over the whole opening, while `flashes` starts again on each page and skips
    // cells that do not flash. The third flash on a page pops at 0.2 + 2 * 0.07 = 0.34 seconds,
    // and its sheet starts to fade at 0.44.
    ++_flashed;
    cell->transform()->SetLocalScale(Engine::Vector3(0.55f));
    Engine::DOScale(cell->transform(), 1.0f, 0.45f).SetEase(Engine::Ease::OutBack).SetDelay(delay).SetUpdate(true);
    if (flash) {
        flash->SetAlpha(1.0f);
        Engine::DOFade(flash, 0.0f, 0.7f).SetEase(Engine::Ease::InQuad).SetDelay(delay + 0.1f).SetUpdate(true);
    }
}

void AlbumPanel::ShowTotal() {
    int found = 0;
    for (const Data::AlbumPage& page : _album->Pages()) found += _record.FoundOn(page);
    const int all = _album->EntryCount();
    if (totalText) totalText->SetText(Engine::Strings::FormatNumber(found) + " / " + Engine::Strings::FormatNumber(all));
    if (!totalFill) return;
    // The full width is read from the parent bar, since the fill's own width is overwritten below.
    auto* bar = totalFill->transform()->Parent() ? totalFill->transform()->Parent()->GetComponent<Engine::RectTransform>() : nullptr;
    const float full = bar ? bar->SizeDelta().x : totalFill->SizeDelta().x;
    const float share = all > 0 ? static_cast<float>(found) / static_cast<float>(all) : 0.0f;
    // Never thinner than its own height, so the rounded ends stay round.
    const float height = totalFill->SizeDelta().y;
    // Hidden at nothing found, because the minimum width would otherwise show a stub of progress.
    totalFill->gameObject()->SetActive(found > 0);
    // In a bar 600 wide and 40 high, 12 found of 240 would be 30 wide and is raised to 40; 120 of
    // 240 gives 300.
    totalFill->SetSizeDelta(Engine::Vector2(std::max(height, full * share), height));
}

// For a page that pays, exactly one part is on: the hint until it is full, the claim button until
// it is paid, then the done mark. A page with no reward shows none of them until it is full, then
// the done mark with other words.
void AlbumPanel::ShowReward(const Data::AlbumPage& page) {
    const bool full = _record.Complete(page);
    const bool paid = _record.Paid(page.place);
    const std::string coins = Engine::Strings::FormatNumber(page.reward);
    if (claimButton) {
        claimButton->gameObject()->SetActive(full && !paid && page.reward > 0);
        // While a claim waits for the disk, the copied record still says unpaid, so the button
        // stays in view but locked, also on other pages turned to meanwhile.
        claimButton->SetInteractable(!_claiming);
    }
    if (claimAmount) claimAmount->SetText("+" + coins);
    if (rewardHint) rewardHint->SetActive(!full && page.reward > 0);
    if (hintAmount) hintAmount->SetText(coins);
    if (pageDone) pageDone->SetActive(full && (paid || page.reward == 0));
    if (pageDoneText) {
        if (page.reward > 0) pageDoneText->SetKey("album.pageDone", {static_cast<long long>(page.reward)});
        else pageDoneText->SetKey("album.allFound");
    }
}

void AlbumPanel::ShowDots() {
    const auto& pages = _album->Pages();
    // Spare dots are hidden, and pages beyond the last dot go without one.
    const int shownDots = static_cast<int>(std::min(dots.size(), pages.size()));
    for (size_t i = 0; i < dots.size(); ++i) {
        Engine::GameObject* dot = dots[i].Get();
        if (!dot) continue;
        const bool used = static_cast<int>(i) < shownDots;
        dot->SetActive(used);
        if (!used) continue;
        const Data::AlbumPage& page = pages[i];
        const bool news = std::any_of(page.items.begin(), page.items.end(),
                                      [&](const std::string& item) { return _news.count(Album::Entry(page.place, item)) > 0; });
        const bool current = static_cast<int>(i) == _page;
        // The first match wins: the current page, then a full one, then one with news. A full page
        // with news thus takes the full colour.
        Engine::Color color = current ? AlbumDotShown : _record.Complete(page) ? AlbumDotFull : news ? AlbumDotNews : AlbumDotIdle;
        if (auto* image = dot->GetComponent<Engine::Image>()) image->SetColor(color);
        if (auto* rt = dot->GetComponent<Engine::RectTransform>()) {
            // Centred on zero: 4 dots spaced 44 apart stand at -66, -22, 22 and 66. The authored
            // height is kept.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(shownDots - 1)) * dotSpacing;
            rt->SetAnchoredPosition(Engine::Vector2(x, rt->AnchoredPosition().y));
        }
        dot->transform()->SetLocalScale(Engine::Vector3(current ? 1.35f : 1.0f));
    }
}

// A failed load is remembered as null too, so a missing picture is looked up and logged once and
// not at every repaint.
std::shared_ptr<Engine::Sprite> AlbumPanel::Icon(const std::string& item) {
    auto it = _icons.find(item);
    if (it != _icons.end()) return it->second;
    const std::string path = "Icons/" + (_album ? _album->Pack() : std::string("Sushi")) + "/" + item;
    std::shared_ptr<Engine::Sprite> sprite;
    if (auto texture = Engine::Resources::Load<Engine::Texture>(path))
        sprite = Engine::Sprite::FromTexture(std::const_pointer_cast<Engine::Texture>(texture));
    else Engine::Log::Error("Album: no picture \"" + path + "\"; the cell shows without it.");
    _icons[item] = sprite;
    return sprite;
}

void AlbumPanel::ClaimShownPage() {
    // The flag stops a second tap while the first claim waits for the disk.
    if (_claiming || !_album || _page >= PageCount()) return;
    const Data::AlbumPage& page = _album->Pages()[static_cast<size_t>(_page)];
    // ClaimPage has the last word on whether anything is due; the button being visible is not
    // taken as proof.
    const int coins = Album::ClaimPage(page);
    if (coins <= 0) return;
    _claiming = true;
    if (claimButton) claimButton->SetInteractable(false);
    // Taken after ClaimPage, so that the mark covers the write with the coins in it.
    const Engine::SaveStore::WriteMark mark = Engine::SaveStore::Mark();
    // With the save already written there is nothing to wait for, and an inactive object is not
    // given a coroutine to run; both confirm at once.
    if (Engine::SaveStore::OnDisk(mark) || !gameObject()->activeInHierarchy()) ConfirmClaim(coins);
    else StartCoroutine(ConfirmClaimOnceSaved(mark, coins));
}

// The coins show, with their sound and the confetti, only once they are on the disk (a few
// frames at most): what the player was told is never lost to a kill.
Engine::Routine AlbumPanel::ConfirmClaimOnceSaved(Engine::SaveStore::WriteMark mark, int coins) {
    // The mark is captured by value, as the condition is asked again later, while this routine is
    // suspended.
    co_await Engine::WaitUntil([mark] { return Engine::SaveStore::OnDisk(mark); });
    ConfirmClaim(coins);
}

void AlbumPanel::ConfirmClaim(int coins) {
    // Cleared before ShowPage, which sets the claim button's lock from it.
    _claiming = false;
    _claimedShown = coins;
    // The reloaded record now counts the page as paid, so the repaint swaps the claim button for
    // the done mark.
    _record = Album::Load();
    ShowPage(_page);
    if (pageDone) {
        pageDone->transform()->SetLocalScale(Engine::Vector3(0.3f));
        Engine::DOScale(pageDone->transform(), 1.0f, 0.45f).SetEase(Engine::Ease::OutBack).SetUpdate(true);
    }
    if (confetti) {
        // Switched off first, so that confetti still on from an earlier claim is enabled anew and
        // starts over.
        confetti->SetActive(false);
        confetti->SetActive(true);
    }
    PlayAlbumSound(coinSound);
    PlayAlbumSound(celebrationSound);
}

}  // namespace Panels
