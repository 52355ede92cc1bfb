/*
 * Shows a track of gifts as a row of cells and claims the one on offer. OnEnable wires the buttons
 * and calls Refresh, which works out the marks from DailyGift's offer and record, not from state
 * kept here. ClaimToday claims, then refreshes this card and the main panel.
 */
#include "screens/DailyGiftPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/text/Strings.h"
#include "screens/MainPanel.h"

namespace Panels {

SLURP_COMPONENT(DailyGiftPanel, "DailyGiftPanel");

using UI::DailyGift;

void DailyGiftPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "cells", cells);
    Engine::Field(v, "claimButton", claimButton);
    Engine::Field(v, "tomorrowText", tomorrowText);
    Engine::Field(v, "closeButton", closeButton);
}

void DailyGiftPanel::OnEnable() {
    Panel::OnEnable();
    if (closeButton) {
        // Removing first keeps a single listener if the panel is enabled twice without a disable
        // between; a doubled claim listener would claim twice on one press.
        closeButton->onClick.RemoveListener(this, &DailyGiftPanel::CloseFromButton);
        closeButton->onClick.AddListener(this, &DailyGiftPanel::CloseFromButton);
    }
    if (claimButton) {
        claimButton->onClick.RemoveListener(this, &DailyGiftPanel::ClaimToday);
        claimButton->onClick.AddListener(this, &DailyGiftPanel::ClaimToday);
    }
    Refresh();
}

void DailyGiftPanel::OnDisable() {
    Panel::OnDisable();
    if (closeButton) closeButton->onClick.RemoveListener(this, &DailyGiftPanel::CloseFromButton);
    if (claimButton) claimButton->onClick.RemoveListener(this, &DailyGiftPanel::ClaimToday);
}

void DailyGiftPanel::Refresh() {
    const std::optional<UI::Gift> offer = DailyGift::Offer();
    const UI::GiftRecord record = DailyGift::Load();
    // Ticked: the days of the running streak; ringed: the day waiting (or the one just taken).
    const int waiting = offer ? offer->day : 0;
    // With day 4 on offer, days 1 to 3 are ticked and 4 is ringed. With no offer and a record at
    // day 4, days 1 to 4 are ticked and 4 stays ringed.
    const int ticked = offer ? waiting - 1 : record.day;
    const auto& track = DailyGift::Track();
    // Stops at the shorter list, so surplus cells keep their authored look.
    for (size_t i = 0; i < cells.size() && i < track.size(); ++i) {
        Engine::GameObject* cell = cells[i].Get();
        if (!cell) continue;
        const UI::Gift& gift = track[i];
        const int day = static_cast<int>(i) + 1;
        // Parts are found by child name, so renaming one in the scene silently drops it: a missing
        // child gives null and its step is skipped.
        auto child = [cell](const char* name) -> Engine::GameObject* {
            Engine::Transform* t = cell->transform()->Find(name);
            return t ? t->gameObject() : nullptr;
        };
        if (auto* today = child("Today")) today->SetActive(day == (offer ? waiting : record.day));
        if (auto* check = child("Check")) check->SetActive(day <= ticked);
        if (auto* dayText = child("DayText"))
            if (auto* l = dayText->GetComponent<Engine::Label>()) l->SetKey("gift.day", {static_cast<long long>(day)});
        if (auto* coin = child("Coin")) coin->SetActive(gift.coins > 0);
        if (auto* reward = child("Reward")) {
            if (auto* l = reward->GetComponent<Engine::Label>()) {
                const std::string booster = gift.booster ? "booster." + Data::BoosterName(*gift.booster) : std::string();
                // Coins take the main label, and a booster moves to "Extra" when there are coins
                // too. A booster alone is named on the main label; a gift with neither shows 0.
                if (gift.coins > 0 || !gift.booster) l->SetText(Engine::Strings::FormatNumber(gift.coins));
                else l->SetKey(booster);
                Engine::GameObject* extra = child("Extra");
                if (extra) extra->SetActive(gift.coins > 0 && gift.booster);
                if (extra && gift.coins > 0 && gift.booster)
                    if (auto* e = extra->GetComponent<Engine::Label>()) e->SetKey(booster);
            }
        }
    }
    if (claimButton) claimButton->gameObject()->SetActive(offer.has_value());
    if (tomorrowText) tomorrowText->SetActive(!offer);
}

void DailyGiftPanel::ClaimToday() {
    _claimed = DailyGift::Claim();
    // Refresh reads the offer and record again, so it has to follow the claim.
    Refresh();
    if (auto* main = Engine::FindObjectOfType<MainPanel>()) main->RefreshGift();
}

}  // namespace Panels
