/*
 * Decides in Awake whether the current level grants a booster, and either closes the panel or
 * fills it, stores the grant and opens it. The stored grant flag makes this happen once per
 * booster type. BuyBonusPanel reuses Fill and PlayOpenSound with its own Awake, and AddedStock is
 * the shared stock sum for grants, purchases and daily gifts.
 */
#include "hud/offers/GetBonusPanel.h"

#include <algorithm>
#include <limits>

#include "core/audio/AudioManager.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/LevelLink.h"

namespace UI {

void GetBonusPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "ribbonText", ribbonText);
    Engine::Field(v, "titleText", titleText);
    Engine::Field(v, "icon", icon);
    Engine::Field(v, "countText", countText);
    Engine::Field(v, "description", description);
    Engine::Field(v, "button", button);
    Engine::Field(v, "boosters", boosters);
    Engine::Field(v, "openSound", openSound);
}

std::string GetBonusPanel::CountCaption(int count) { return "x" + std::to_string(count); }

int GetBonusPanel::AddedStock(int stock, int count) {
    // Summed as long long, since two large ints could overflow before the clamp: INT_MAX + 3 gives
    // INT_MAX, and -2 + 3 gives 3.
    const long long sum = static_cast<long long>(std::max(0, stock)) + std::max(0, count);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

void GetBonusPanel::Awake() {
    const int level = Gameplay::LevelLink::LevelNumber();
    std::shared_ptr<const Data::BoosterData> booster;
    for (const auto& b : boosters)
        if (b && b->RequiredLevel() == level) {
            // The first match wins, so the order of boosters matters when two share a level.
            booster = b;
            break;
        }
    if (!booster || Engine::SaveStore::Load(Data::GrantKey(booster->Type()), false)) {
        Close();
        return;
    }
    if (ribbonText) ribbonText->SetKeyOr("booster.new", booster->RibbonText());
    if (titleText) titleText->SetKeyOr(booster->TitleKey(), booster->Title());
    Fill(*booster);
    if (button && !_closeListening) {
        button->onClick.AddListener(static_cast<Panel*>(this), &Panel::Close);
        _closeListening = true;
    }
    // Stored before the pop-up opens, so closing it early cannot lose the booster.
    Grant(booster);
    Open();  // plays the pop-in
    PlayOpenSound();
}

// The grant is made as the pop-up shows, whether or not its button is pressed.
void GetBonusPanel::Grant(const std::shared_ptr<const Data::BoosterData>& booster) {
    // Stock and the "given" flag in one write: apart, a kill between them grants it again at
    // the next start.
    Engine::SaveBatch batch;
    // The flag is not checked here; Awake must have found it unset, or the count would be added
    // again.
    const std::string key = Data::BoosterName(booster->Type());
    const int stock = std::max(0, Engine::SaveStore::Load(key, 0));
    Engine::SaveStore::Save(key, AddedStock(stock, booster->Count()));
    Engine::SaveStore::Save(Data::GrantKey(booster->Type()), true);
    _granted = booster;
}

// titleText is left alone: Awake sets it, while BuyBonusPanel::Open puts the title on the ribbon.
void GetBonusPanel::Fill(const Data::BoosterData& booster) {
    if (icon) icon->SetSprite(std::const_pointer_cast<Engine::Sprite>(booster.Icon()));
    if (countText) countText->SetText(CountCaption(booster.Count()));
    if (description) description->SetKeyOr(booster.TitleKey() + ".description", booster.Description());
}

void GetBonusPanel::PlayOpenSound() {
    if (openSound) Scripts::Core::AudioManager::I()->Play2DSound(openSound);
}

void GetBonusPanel::OnDestroy() {
    // Clears the listeners of derived panels too, such as the Buy handler of BuyBonusPanel, whose
    // OnDestroy calls this one.
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace UI

SLURP_COMPONENT(UI::GetBonusPanel, "GetBonusPanel");
